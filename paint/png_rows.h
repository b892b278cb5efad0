// A part of a PNG's image data: rows of the picture filtered (the filter of least sum a row)
// and deflated on their own as raw deflate blocks, so parts coded on several threads can be
// joined into one zlib stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "paint/pixels.h"

namespace paint {

constexpr int kPngPartRows = 32;

struct DeflatedRows {
  std::vector<std::uint8_t> bytes;  // ends on a byte boundary, or with the final block
  std::uint32_t adler = 1;          // Adler-32 of the filtered rows
  std::size_t length = 0;           // bytes of the filtered rows
};

// Rows `first` up to `last` of the picture (the row before `first` is the first one's prior).
DeflatedRows deflate_rows(const PixelsView& picture, int first, int last, int level, bool final);

}  // namespace paint
