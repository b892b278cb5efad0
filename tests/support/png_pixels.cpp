/*
 * Decodes a PNG held in memory into packed pixels that tests can count and compare. read_png
 * checks the header, joins the IDAT data, inflates it, undoes the row filters and packs three
 * bytes to a pixel. The result is filled in only after every check has passed, so a refused file
 * gives width 0, height 0 and no pixels.
 */
#include "tests/support/png_pixels.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace support {
namespace {

// Picks the neighbour nearest to a + b - c, with ties going to a, then b. For 10, 20, 12 the
// estimate is 18, the distances are 8, 2 and 6, and b is taken.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The zlib stream inflated, or empty when it is not one.
std::string inflated(const std::string& z, std::size_t expected) {
  std::string raw(expected, '\0');
  // In: the room in raw; out: the bytes written. A stream that inflates to more than expected
  // fails and gives an empty string.
  uLongf size = static_cast<uLongf>(expected);
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(z.data()),
                 static_cast<uLong>(z.size())) != Z_OK)
    return {};
  raw.resize(size);
  return raw;
}

}  // namespace

int PngPixels::count(std::uint32_t rgb) const {
  return static_cast<int>(std::count(pixels.begin(), pixels.end(), rgb));
}

PngPixels read_png(const std::string& png) {
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t{static_cast<std::uint8_t>(png[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(png[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(png[at + 2])} << 8) | static_cast<std::uint8_t>(png[at + 3]);
  };
  PngPixels out;
  // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk, so the fixed offsets up to
  // 25 can be read.
  if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) return out;
  const auto width = static_cast<int>(be32(16)), height = static_cast<int>(be32(20));
  if (width <= 0 || height <= 0 || png[24] != 8 || png[25] != 2) return out;
  std::string z;
  // A chunk has 12 bytes besides its data: length, type and CRC. The IDAT chunks form one zlib
  // stream, so they are joined before inflating.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = be32(at);
    if (png.compare(at + 4, 4, "IDAT") == 0) z += png.substr(at + 8, length);
    at += 12 + length;
  }
  // Each row starts with its filter type: 2 pixels take 6 + 1 = 7 bytes.
  const std::size_t bytes = static_cast<std::size_t>(width) * 3, row = bytes + 1;
  std::string raw = inflated(z, row * static_cast<std::size_t>(height));
  if (raw.size() < row * static_cast<std::size_t>(height)) return out;
  // Undo the row filters (None, Sub, Up, Average, Paeth) in place.
  for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
    auto* line = reinterpret_cast<std::uint8_t*>(raw.data() + r * row + 1);
    const std::uint8_t* prior = r > 0 ? reinterpret_cast<const std::uint8_t*>(raw.data() + (r - 1) * row + 1) : nullptr;
    const int type = static_cast<std::uint8_t>(raw[r * row]);
    for (std::size_t i = 0; i < bytes; ++i) {
      // Left, above and above left, 0 outside the picture. They must already be unfiltered, hence
      // the order from the top row down and left to right.
      const int a = i >= 3 ? line[i - 3] : 0, b = prior ? prior[i] : 0, c = prior && i >= 3 ? prior[i - 3] : 0;
      const int add = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? paeth(a, b, c) : 0;
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      line[i] = static_cast<std::uint8_t>(line[i] + add);
    }
  }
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
