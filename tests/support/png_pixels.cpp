/*
 * Unpacks a PNG without a decompressor: the IDAT chunks are joined into one zlib stream, the
 * stored blocks are stripped to raw rows, and the rows become packed pixels. Checksums are not
 * verified.
 */
#include "tests/support/png_pixels.h"

#include <algorithm>

namespace support {

int PngPixels::count(std::uint32_t rgb) const {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), rgb));
}

PngPixels read_png(const std::string& png) {
  // The casts to an unsigned byte keep values from 80h up from sign-extending into the higher
  // bytes.
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{static_cast<std::uint8_t>(png[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(png[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(png[at + 2])} << 8) | static_cast<std::uint8_t>(png[at + 3]);
  };
  PngPixels out;
  // 33 bytes are the 8-byte signature and the complete IHDR chunk (12 + 13).
  if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) return out;
  const auto width = static_cast<int>(be32(16)), height = static_cast<int>(be32(20));
  std::string z;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = be32(at);
    if (png.compare(at + 4, 4, "IDAT") == 0) z += png.substr(at + 8, length);
    at += 12 + length;
  }
  std::string raw;
  // Starts after the two-byte zlib header. Each stored block has one flag byte, a little-endian
  // length and its complement, 5 bytes in all, before its data.
  for (std::size_t p = 2; p + 5 <= z.size();) {
    const bool last = (z[p] & 1) != 0;
    const std::size_t len = static_cast<std::uint8_t>(z[p + 1]) | (static_cast<std::uint8_t>(z[p + 2]) << 8);
    raw += z.substr(p + 5, len);
    p += 5 + len;
    if (last) break;
  }
  // A filter byte precedes each row's RGB triples: width 2 gives 7 bytes. The byte is skipped, not
  // applied, so rows must be unfiltered.
  const std::size_t row = static_cast<std::size_t>(width) * 3 + 1;
  if (width <= 0 || height <= 0 || raw.size() < row * static_cast<std::size_t>(height)) return out;
  out.width = width;
  out.height = height;
  for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r)
    for (std::size_t c = 0; c < static_cast<std::size_t>(width); ++c) {
      const std::size_t at = r * row + 1 + c * 3;
      out.pixels.push_back((std::uint32_t{static_cast<std::uint8_t>(raw[at])} << 16) |
                           (std::uint32_t{static_cast<std::uint8_t>(raw[at + 1])} << 8) |
                           static_cast<std::uint8_t>(raw[at + 2]));
    }
  return out;
}

}  // namespace support
