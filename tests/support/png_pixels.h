// The pixels of an 8-bit RGB PNG file (the screen captures' and the viewer's, any filters,
// deflated by zlib): width, height and 0xRRGGBB pixels, top row first. Anything else reads as
// empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int column, int row) const {
    return pixels.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column));
  }
  // Pixels of exactly that colour.
  int count(std::uint32_t rgb) const;
};

PngPixels read_png(const std::string& png);

}  // namespace support
