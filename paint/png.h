// Pictures as PNG files: 8-bit RGB, the image data filtered row by row (the filter of least
// sum a row) and deflated by zlib; the resolution in a pHYs chunk and text in tEXt chunks.
// The rows are read from the picture as they are coded, so no second copy of it is made: parts
// of 32 rows are deflated apart (on several threads when asked) and joined, which gives the
// same bytes on any number of threads; a few parts are held at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "paint/pixels.h"

namespace paint {

struct PngText {
  std::string keyword;  // 1 to 79 Latin-1 characters ("Title", "Software")
  std::string text;
};

struct PngOptions {
  double dpiX = 0;  // no pHYs chunk unless both are above 0
  double dpiY = 0;
  std::vector<PngText> texts;
  int level = 6;    // zlib's compression level
  int threads = 1;  // rows deflated at once on this many threads, all cores when 0
};

// Where the file's bytes go, in order, a piece at a time.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

void write_png(const PixelsView& picture, const PngOptions& options, const ByteSink& out);
std::vector<std::uint8_t> png_bytes(const PixelsView& picture, const PngOptions& options = {});

}  // namespace paint
