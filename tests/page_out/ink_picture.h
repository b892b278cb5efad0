// Pictures that other programs render from this program's outputs, read back as ink or no
// ink per pixel, and their comparison with this program's own PCL raster of the same page.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/page_out/page_fixture.h"

namespace support {

// A rectangle of 8000 x 6000 steps with its diagonals and a roof, in two pens: pen 1 draws
// two polylines, pen 2 one.
inline std::vector<Rec> two_pen_house() {
  return {pen(1),          move(0, 0),      draw(8000, 0), draw(8000, 6000), draw(0, 6000), draw(0, 0),
          draw(8000, 6000), move(8000, 0),  draw(0, 6000), pen(2),           move(8000, 0), draw(11000, 3000),
          draw(8000, 6000)};
}

struct Gray {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;  // one byte per pixel, 1 = ink
  std::size_t greys = 0;           // pixels neither black nor white (PGM only)
  bool ink(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] != 0;
  }
  bool ink_near(int x, int y, int r) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (ink(x + dx, y + dy)) return true;
    return false;
  }
  std::size_t inked() const {
    std::size_t n = 0;
    for (const auto b : bits) n += b;
    return n;
  }
};

// Reads a binary PBM (P4) or PGM (P5, 8 bits; ink is darker than mid grey) file.
inline Gray read_netpbm(const std::string& bytes) {
  Gray g;
  std::size_t at = 0;
  auto token = [&] {
    while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#')
        while (at < bytes.size() && bytes[at] != '\n') ++at;
      else
        ++at;
    }
    std::string t;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) t += bytes[at++];
    return t;
  };
  const auto magic = token();
  if (magic != "P4" && magic != "P5") return g;
  g.width = std::stoi(token());
  g.height = std::stoi(token());
  if (magic == "P5" && token() != "255") return Gray{};
  ++at;
  const auto w = static_cast<std::size_t>(g.width);
  g.bits.assign(w * static_cast<std::size_t>(g.height), 0);
  const std::size_t rowBytes = magic == "P4" ? (w + 7) / 8 : w;
  for (std::size_t y = 0; y < static_cast<std::size_t>(g.height); ++y)
    for (std::size_t x = 0; x < w; ++x) {
      if (magic == "P4") {
        const std::size_t i = at + y * rowBytes + x / 8;
        if (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & (0x80u >> (x % 8))) != 0) g.bits[y * w + x] = 1;
        continue;
      }
      const std::size_t i = at + y * rowBytes + x;
      const int v = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 255;
      if (v < 128) g.bits[y * w + x] = 1;
      if (v > 0 && v < 255) ++g.greys;
    }
  return g;
}

// Where a picture has the plot's lower left corner: `left` and `bottom` points from the lower
// left corner of a page `pageHeight` points high. The PCL raster has it where the PostScript
// page box of A4 starts.
struct InkPlacement {
  double left = 20.0;
  double bottom = 25.0;
  double pageHeight = 842.0;
};

// The PCL raster at 300 dpi against a 300-dpi picture of a page with the same drawing true to
// size, placed as `at` says. The raster is turned: raster row r, bit column c (margin of 4
// included) lies at page pixel (r - 4 + left * 300 / 72, (pageHeight - bottom) * 300 / 72 -
// (c - 4)). Every inked pixel of each picture has ink of the other within 2 pixels, for at
// least 99% of them.
inline void expect_same_ink(const Bitmap& raster, const Gray& g, const InkPlacement& at = {}) {
  const double px0 = -4 + at.left * 300 / 72;
  const double py0 = at.pageHeight * 300 / 72 - at.bottom * 300 / 72 + 4;
  std::size_t dots = 0, matched = 0;
  for (std::size_t r = 0; r < raster.rows.size(); ++r)
    for (std::size_t c = 0; c < raster.rows[r].size() * 8; ++c) {
      if (!raster.dot(r, c)) continue;
      ++dots;
      if (g.ink_near(static_cast<int>(std::lround(px0 + static_cast<double>(r))),
                     static_cast<int>(std::lround(py0 - static_cast<double>(c))), 2))
        ++matched;
    }
  std::size_t inked = 0, found = 0;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      if (!g.ink(x, y)) continue;
      ++inked;
      const long r = std::lround(x - px0), c = std::lround(py0 - y);
      bool near = false;
      for (long dr = -2; dr <= 2 && !near; ++dr)
        for (long dc = -2; dc <= 2 && !near; ++dc)
          near = r + dr >= 0 && c + dc >= 0 && raster.dot(static_cast<std::size_t>(r + dr), static_cast<std::size_t>(c + dc));
      if (near) ++found;
    }
  ASSERT_GT(dots, 3000u);
  ASSERT_GT(inked, 3000u);
  EXPECT_GE(static_cast<double>(matched), 0.99 * static_cast<double>(dots)) << matched << " of " << dots;
  EXPECT_GE(static_cast<double>(found), 0.99 * static_cast<double>(inked)) << found << " of " << inked;
}

}  // namespace support
