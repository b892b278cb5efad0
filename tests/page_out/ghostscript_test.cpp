// This program's PostScript as Debian's ghostscript reads it: rendered without an error, ink
// where the vectors are, and at 300 dpi the same picture as the PCL raster of the same plot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "state/run_context.h"
#include "tests/page_out/ink_picture.h"
#include "tests/page_out/page_fixture.h"
#include "tests/support/external_tools.h"

namespace {

using support::draw;
using support::move;
using support::pen;
using support::PageRun;

using support::Gray;

// Renders a PostScript file at `dpi` on A4; false when ghostscript reports anything.
bool render(const support::TempDir& dir, const std::string& ps, int dpi, const std::string& extra, Gray& out) {
  support::write_file(dir / "in.ps", ps);
  const std::string command = "cd '" + dir.path().string() + "' && gs -q -dSAFER -dBATCH -dNOPAUSE -sPAPERSIZE=a4 " +
                              extra + " -sDEVICE=pbmraw -r" + std::to_string(dpi) +
                              " -sOutputFile=out.pbm in.ps > gs.log 2>&1";
  const int status = std::system(command.c_str());
  const auto log = support::read_file(dir / "gs.log");
  EXPECT_EQ(log, "");
  out = support::read_netpbm(support::read_file(dir / "out.pbm"));
  return status == 0 && out.width > 0;
}

std::string make(core::OutputFormat format, bool trueSize) {
  PageRun w(format);
  w.ctx.options.inputFileName = "HOUSE.PCI";
  w.ctx.options.scaleGiven = trueSize;
  w.extents(0, 0, 11000, 6000).records(support::two_pen_house());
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
// true to size.
TEST(Ghostscript, PclRasterMatchesTheRenderedPostScript) {
  REQUIRE_TOOL("gs");
  support::TempDir dir;
  Gray g;
  ASSERT_TRUE(render(dir, make(core::OutputFormat::PS, true), 300, "", g));
  const auto pages = support::decode_pcl(make(core::OutputFormat::PCL4, true));
  ASSERT_EQ(pages.size(), 1u);
  support::expect_same_ink(pages[0], g);
}

}  // namespace
