// This program's PDF, SVG and PNG as other programs read them: qpdf and pdfinfo check the PDF
// and mutool renders it, xmllint, rsvg-convert and a headless Chromium read the SVG, pngcheck
// and the Python imaging library the PNG. Each rendering at 300 dpi has its ink where this
// program's own PCL raster of the same drawing has it, at the place of the centred drawing on
// the landscape A4 sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "state/run_context.h"
#include "tests/page_out/ink_picture.h"
#include "tests/page_out/page_fixture.h"
#include "tests/support/external_tools.h"

namespace {

using support::Gray;
using support::PageRun;

// ISO A4 turned to landscape, in points.
constexpr double kA4Long = 297.0 * 72 / 25.4, kA4Short = 210.0 * 72 / 25.4;

// The two-pen house, 11000 x 6000 steps (137.5 x 75 mm), true to size in the middle of the
// landscape A4 sheet.
const support::InkPlacement kCentred{.left = (kA4Long - 11000.0 * 72 / 2032) / 2,
                                     .bottom = (kA4Short - 6000.0 * 72 / 2032) / 2, .pageHeight = kA4Short};

// The two-pen house true to size on A4 in the format.
std::string make(core::OutputFormat format) {
  PageRun w(format);
  w.ctx.options.inputFileName = "ARCHIVE/ZEICHNUNG_STRA<C3><9F>E_<C3><BC>.PCI";
  w.ctx.options.inputFilePath = "archive/Zeichnung_Straße_ü.pci";
  w.ctx.options.scaleGiven = true;
  if (format == core::OutputFormat::PNG) w.ctx.options.resolutionX = w.ctx.options.resolutionY = 300;
  w.extents(0, 0, 11000, 6000).records(support::two_pen_house());
  EXPECT_EQ(w.extract(), std::nullopt);
  return w.output();
}

support::Bitmap own_raster() {
  const auto pages = support::decode_pcl(make(core::OutputFormat::PCL4));
  EXPECT_EQ(pages.size(), 1u);
  return pages.empty() ? support::Bitmap{} : pages[0];
}

// Runs a shell command in the folder; its output is in out.log.
int run(const support::TempDir& dir, const std::string& command) {
  return std::system(("cd '" + dir.path().string() + "' && " + command + " > out.log 2>&1").c_str());
}

// The Python imaging library turns a PNG into an 8-bit PGM.
Gray png_picture(const support::TempDir& dir, const std::string& png) {
  const int status = run(dir, "/usr/bin/python3 -c \"import sys; from PIL import Image; "
                              "Image.open(sys.argv[1]).convert('L').save(sys.argv[2])\" " + png + " picture.pgm");
  EXPECT_EQ(status, 0) << support::read_file(dir / "out.log");
  return support::read_netpbm(support::read_file(dir / "picture.pgm"));
}

TEST(DrawingReaders, PdfPassesQpdfAndPdfinfoAndMutoolRendersTheRaster) {
  REQUIRE_TOOL("qpdf");
  REQUIRE_TOOL("pdfinfo");
  REQUIRE_TOOL("mutool");
  support::TempDir dir;
  support::write_file(dir / "house.pdf", make(core::OutputFormat::PDF));
  EXPECT_EQ(run(dir, "qpdf --check house.pdf"), 0) << support::read_file(dir / "out.log");
  ASSERT_EQ(run(dir, "pdfinfo house.pdf"), 0);
  const auto info = support::read_file(dir / "out.log");
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPages: +1\n)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPage size: +841.89 x 595.276 pts \(A4\))"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"((^|\n)Title: +Zeichnung_Straße_ü.pci\n)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nCreator: +TAVO v1.00b 10 Dec 1995\n)"))) << info;

  ASSERT_EQ(run(dir, "mutool draw -q -r 300 -c gray -o page.pgm house.pdf"), 0) << support::read_file(dir / "out.log");
  const Gray g = support::read_netpbm(support::read_file(dir / "page.pgm"));
  // mutool rounds 841.89 x 595.276 points at 300 dpi up to whole pixels.
  ASSERT_EQ(g.width, 3508);
  ASSERT_EQ(g.height, 2481);
  support::expect_same_ink(own_raster(), g, kCentred);
}

// The pen groups in the order the pens first draw, each with one path a polyline.
TEST(DrawingReaders, SvgIsWellFormedWithOneGroupAPen) {
  REQUIRE_TOOL("xmllint");
  support::TempDir dir;
  const auto svg = make(core::OutputFormat::SVG);
  support::write_file(dir / "house.svg", svg);
  EXPECT_EQ(run(dir, "xmllint --noout house.svg"), 0) << support::read_file(dir / "out.log");
  EXPECT_EQ(run(dir, "xmllint --xpath 'count(//*[local-name()=\"g\"][@id=\"pen-1\"]/*[local-name()=\"path\"])' "
                     "house.svg"), 0);
  EXPECT_EQ(support::read_file(dir / "out.log"), "2\n");
  EXPECT_EQ(run(dir, "xmllint --xpath 'count(//*[local-name()=\"g\"][@id=\"pen-2\"]/*[local-name()=\"path\"])' "
                     "house.svg"), 0);
  EXPECT_EQ(support::read_file(dir / "out.log"), "1\n");
  EXPECT_EQ(run(dir, "xmllint --xpath 'count(//*[local-name()=\"g\"])' house.svg"), 0);
  EXPECT_EQ(support::read_file(dir / "out.log"), "2\n");
  EXPECT_NE(svg.find(R"(width="297mm" height="210mm" viewBox="0 0 29700 21000")"), std::string::npos) << svg;
  EXPECT_NE(svg.find("<title>Zeichnung_Straße_ü.pci</title>"), std::string::npos) << svg;
}

TEST(DrawingReaders, RsvgRendersTheSvgAsTheRaster) {
  REQUIRE_TOOL("rsvg-convert");
  REQUIRE_PIL();
  support::TempDir dir;
  support::write_file(dir / "house.svg", make(core::OutputFormat::SVG));
  ASSERT_EQ(run(dir, "rsvg-convert -d 300 -p 300 -b white -o house.png house.svg"), 0)
      << support::read_file(dir / "out.log");
  const Gray g = png_picture(dir, "house.png");
  ASSERT_EQ(g.width, 3508);  // 297 mm at 300 dpi, rounded up
  support::expect_same_ink(own_raster(), g, kCentred);
}

// Chromium shows the SVG at 96 CSS pixels an inch; a device scale of 300 / 96 gives 300 dpi.
TEST(DrawingReaders, ChromiumShowsTheSvgAsTheRaster) {
  REQUIRE_TOOL("chromium");
  REQUIRE_PIL();
  support::TempDir dir;
  support::write_file(dir / "house.svg", make(core::OutputFormat::SVG));
  const int status = run(dir, "timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars "
                              "--user-data-dir=profile --force-device-scale-factor=3.125 --window-size=1123,794 "
                              "--screenshot=shot.png file://" + (dir / "house.svg").string());
  ASSERT_EQ(status, 0) << support::read_file(dir / "out.log");
  const Gray g = png_picture(dir, "shot.png");
  ASSERT_GE(g.width, 3508);
  support::expect_same_ink(own_raster(), g, kCentred);
}

TEST(DrawingReaders, PngIsAntiAliasedAtTheResolutionAndInkedAsTheRaster) {
  REQUIRE_TOOL("pngcheck");
  REQUIRE_PIL();
  support::TempDir dir;
  support::write_file(dir / "house.png", make(core::OutputFormat::PNG));
  EXPECT_EQ(run(dir, "pngcheck house.png"), 0) << support::read_file(dir / "out.log");
  const Gray g = png_picture(dir, "house.png");
  // 297 x 210 mm at 300 dpi.
  ASSERT_EQ(g.width, 3508);
  ASSERT_EQ(g.height, 2480);
  EXPECT_GT(g.greys, g.inked() / 4) << "edges are anti-aliased";
  support::expect_same_ink(own_raster(), g, kCentred);
}

TEST(DrawingReaders, PngWithTwoResolutions) {
  REQUIRE_PIL();
  PageRun w(core::OutputFormat::PNG);
  w.ctx.options.resolutionX = 150;
  w.ctx.options.resolutionY = 75;
  w.extents(0, 0, 11000, 6000).records(support::two_pen_house());
  ASSERT_EQ(w.extract(), std::nullopt);
  support::TempDir dir;
  support::write_file(dir / "house.png", w.output());
  const Gray g = png_picture(dir, "house.png");
  EXPECT_EQ(g.width, 1754);
  EXPECT_EQ(g.height, 620);
}

}  // namespace
