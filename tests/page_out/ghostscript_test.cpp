// This program's PostScript as Debian's ghostscript reads it: rendered without an error, ink
// where the vectors are, and at 300 dpi the same picture as the PCL raster of the same plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"
#include "tests/support/external_tools.h"

namespace {

using support::draw;
using support::move;
using support::pen;
using support::PageRun;

// A rectangle of 8000 x 6000 steps with its diagonals and a roof, in two pens.
std::vector<support::Rec> house() {
  return {pen(1),          move(0, 0),      draw(8000, 0), draw(8000, 6000), draw(0, 6000), draw(0, 0),
          draw(8000, 6000), move(8000, 0),  draw(0, 6000), pen(2),           move(8000, 0), draw(11000, 3000),
          draw(8000, 6000)};
}

struct Gray {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;  // one byte per pixel, 1 = ink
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
};

// Reads a binary PBM (P4) file.
Gray read_pbm(const std::string& bytes) {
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
  if (token() != "P4") return g;
  g.width = std::stoi(token());
  g.height = std::stoi(token());
  ++at;
  const std::size_t rowBytes = static_cast<std::size_t>(g.width + 7) / 8;
  g.bits.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const std::size_t i = at + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x) / 8;
      if (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & (0x80u >> (x % 8))) != 0)
        g.bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] = 1;
    }
  return g;
}

// Renders a PostScript file at `dpi` on A4; false when ghostscript reports anything.
bool render(const support::TempDir& dir, const std::string& ps, int dpi, const std::string& extra, Gray& out) {
  support::write_file(dir / "in.ps", ps);
  const std::string command = "cd '" + dir.path().string() + "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 " +
                              extra + " -sDEVICE=pbmraw -r" + std::to_string(dpi) +
                              " -sOutputFile=out.pbm in.ps > gs.log 2>&1";
  const int status = std::system(command.c_str());
  const auto log = support::read_file(dir / "gs.log");
  EXPECT_EQ(log, "");
  out = read_pbm(support::read_file(dir / "out.pbm"));
  return status == 0 && out.width > 0;
}

std::string make(core::OutputFormat format, bool trueSize) {
  PageRun w(format);
  w.ctx.options.inputFileName = "HOUSE.PCI";
  w.ctx.options.scaleGiven = trueSize;
  w.extents(0, 0, 11000, 6000).records(house());
  EXPECT_EQ(w.extract(), std::nullopt);
  return w.output();
}

TEST(Ghostscript, RendersPostScriptWithInkAlongTheVectors) {
  REQUIRE_TOOL("gs");
  support::TempDir dir;
  Gray g;
  ASSERT_TRUE(render(dir, make(core::OutputFormat::PS, false), 72, "", g));
  ASSERT_EQ(g.width, 595);
  // Fitted: s = min(792 / 6000, 555 / 11000) points per step, from the corner (20, 25).
  const double s = 555.0 / 11000.0;
  auto at = [&](double x, double y, int r) { return g.ink_near(static_cast<int>(std::lround(20 + x * s)),
                                                               static_cast<int>(std::lround(842 - (25 + y * s))), r); };
  for (double t = 0.05; t < 1.0; t += 0.1) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(at(8000 * t, 0, 1));
    EXPECT_TRUE(at(8000, 6000 * t, 1));
    EXPECT_TRUE(at(8000 * t, 6000 * t, 1));
    EXPECT_TRUE(at(8000 + 3000 * t, 3000 * t, 1));
  }
  // Nothing inside the rectangle away from the diagonals, nothing beyond the roof.
  EXPECT_FALSE(at(4000, 1000, 3));
  EXPECT_FALSE(at(11500, 3000, 3));
  EXPECT_FALSE(g.ink_near(500, 200, 100));
}

TEST(Ghostscript, RendersEpsWithoutError) {
  REQUIRE_TOOL("gs");
  support::TempDir dir;
  Gray g;
  ASSERT_TRUE(render(dir, make(core::OutputFormat::EPS, false), 72, "-dEPSCrop", g));
  EXPECT_TRUE(std::find(g.bits.begin(), g.bits.end(), 1) != g.bits.end());
}

// The PCL raster at 300 dpi against ghostscript's 300-dpi rendering of the PostScript, both
// true to size. The raster is turned: raster row r, bit column c (margin of 4 included) lies at
// page pixel (r - 4 + 20 * 300 / 72, 3508.33 - 25 * 300 / 72 - (c - 4)). Tolerance: every inked
// pixel of each picture has ink of the other within 2 pixels, for at least 99% of them.
TEST(Ghostscript, PclRasterMatchesTheRenderedPostScript) {
  REQUIRE_TOOL("gs");
  support::TempDir dir;
  Gray g;
  ASSERT_TRUE(render(dir, make(core::OutputFormat::PS, true), 300, "", g));
  const auto pages = support::decode_pcl(make(core::OutputFormat::PCL4, true));
  ASSERT_EQ(pages.size(), 1u);
  const auto& raster = pages[0];

  const double px0 = -4 + 20.0 * 300 / 72;
  const double py0 = 842.0 * 300 / 72 - 25.0 * 300 / 72 + 4;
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

}  // namespace
