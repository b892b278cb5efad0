// The sheets of PDF, SVG and PNG: every paper size in both orientations gives the ISO 216 or
// ANSI size in points, turned as the drawing is, with the drawing centred within 1 mm, inside
// the margins, fitted or true to size; a large enlargement is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/run_options.h"
#include "layout/sheet.h"

namespace layout {
namespace {

using Lines = std::vector<std::string>;
constexpr double kMm = 72.0 / 25.4;

// The drawing's middle lies at the page's middle within 1 mm, and all of it on the page
// inside 20 points on the short and 25 points on the long sides.
void expect_centred(const PlacedPage& p, const render::PageWindow& w) {
  const DrawingPage& d = p.page;
  const double right = d.x(w.xmax), top = d.y(w.ymax);
  EXPECT_NEAR((d.left + right) / 2, d.width / 2, 1 * kMm);
  EXPECT_NEAR((d.bottom + top) / 2, d.height / 2, 1 * kMm);
  const bool landscape = d.width > d.height;
  EXPECT_GE(d.left, (landscape ? 25.0 : 20.0) - 1e-3);
  EXPECT_GE(d.bottom, (landscape ? 20.0 : 25.0) - 1e-3);
  EXPECT_LE(right, d.width - (landscape ? 25.0 : 20.0) + 1e-3);
  EXPECT_LE(top, d.height - (landscape ? 20.0 : 25.0) + 1e-3);
}

TEST(Sheet, EveryPaperInBothOrientationsCentred) {
  struct Case {
    const char* paper;
    double shortSide, longSide;  // points, from ISO 216 and ANSI/ASME Y14.1
  };
  const Case cases[] = {
      {"A4", 210 * kMm, 297 * kMm},  {"A3", 297 * kMm, 420 * kMm},   {"A2", 420 * kMm, 594 * kMm},
      {"A1", 594 * kMm, 841 * kMm},  {"A0", 841 * kMm, 1189 * kMm},  {"LETTER", 612, 792},
      {"LEGAL", 612, 1008},          {"TABLOID", 792, 1224},
  };
  // A landscape and a portrait drawing, and one that is a line along X.
  const render::PageWindow landscape{.page = 1, .ymax = 3000, .xmax = 10000, .ymin = -1000, .xmin = 2000};
  const render::PageWindow portrait{.page = 2, .ymax = 20320, .xmax = 4064, .ymin = 0, .xmin = 0};
  const render::PageWindow line{.page = 3, .ymax = 500, .xmax = 9000, .ymin = 500, .xmin = 1000};
  for (const auto& c : cases) {
    for (const auto& [window, wide] : {std::pair{landscape, true}, std::pair{portrait, false}, std::pair{line, true}}) {
      SCOPED_TRACE(std::string(c.paper) + " page " + std::to_string(window.page));
      core::RunOptions o;
      o.paperSize = c.paper;
      const PlacedPage p = sheet_page(o, window);
      EXPECT_NEAR(p.page.width, wide ? c.longSide : c.shortSide, 0.01);
      EXPECT_NEAR(p.page.height, wide ? c.shortSide : c.longSide, 0.01);
      expect_centred(p, window);
      EXPECT_EQ(p.report.front(), "Processing plot   " + std::to_string(window.page) + ", scaled to fit " +
                                      c.paper + " paper size");
      // Fitted: the drawing fills the drawing area along one side within a point.
      const double filledX = p.page.x(window.xmax) - p.page.left, filledY = p.page.y(window.ymax) - p.page.bottom;
      const double areaX = p.page.width - 2 * (wide ? 25.0 : 20.0), areaY = p.page.height - 2 * (wide ? 20.0 : 25.0);
      EXPECT_TRUE(std::fabs(filledX - areaX) < 1.0 || std::fabs(filledY - areaY) < 1.0) << filledX << " " << filledY;
    }
  }
}

TEST(Sheet, UnknownSheetsAndFit) {
  EXPECT_FALSE(sheet_named("FIT"));
  EXPECT_FALSE(sheet_named("B4"));
  EXPECT_FALSE(sheet_named("a4"));
  core::RunOptions o;
  o.paperSize = "FIT";
  const render::PageWindow w{.page = 1, .ymax = 2032, .xmax = 4064};
  const PlacedPage p = sheet_page(o, w);
  EXPECT_EQ(p.report, Lines{"Processing plot   1, page of 60.8 x 35.4 mm"});
  EXPECT_NEAR(p.page.width, (50.8 + 10) * kMm, 1e-9);
}

TEST(Sheet, TrueSizeIsCentredAndNotReportedAsEnlarged) {
  core::RunOptions o;
  o.paperSize = "LETTER";
  o.scaleGiven = true;
  // 2 x 1 inches: landscape Letter, the drawing's middle in the page's middle.
  const render::PageWindow w{.page = 1, .ymax = 2032, .xmax = 4064};
  const PlacedPage p = sheet_page(o, w);
  EXPECT_EQ(p.report, Lines{"Processing plot   1"});
  EXPECT_DOUBLE_EQ(p.page.width, 792);
  EXPECT_NEAR(p.page.left, (792 - 144) / 2.0, 1e-3);
  EXPECT_NEAR(p.page.bottom, (612 - 72) / 2.0, 1e-3);
  expect_centred(p, w);
}

TEST(Sheet, AnEnlargementOfMoreThanFourTimesIsReported) {
  core::RunOptions o;
  // A drawing of 2.5 mm square on A4: enlarged 555 / 7.087 = 78.3 times.
  const render::PageWindow tiny{.page = 1, .ymax = 200, .xmax = 200};
  PlacedPage p = sheet_page(o, tiny);
  ASSERT_EQ(p.report.size(), 3u);
  EXPECT_EQ(p.report[1], "Scaling factor=78.31667");
  EXPECT_EQ(p.report[2], "Drawing enlarged 78.3 times to fit the paper");
  // A portrait drawing on A4 portrait is fitted to the 791 points of the height: 5500 steps
  // are enlarged 4.06 times, 5800 steps 3.85 times, which says nothing more.
  p = sheet_page(o, {.page = 1, .ymax = 5500, .xmax = 10});
  ASSERT_EQ(p.report.size(), 3u);
  EXPECT_EQ(p.report[2], "Drawing enlarged 4.1 times to fit the paper");
  p = sheet_page(o, {.page = 1, .ymax = 5800, .xmax = 10});
  EXPECT_EQ(p.report.size(), 2u) << p.report.back();
  // True to size nothing is enlarged to fit.
  o.scaleGiven = true;
  o.scaleX = o.scaleY = 10.0f;
  EXPECT_EQ(sheet_page(o, tiny).report, Lines{"Processing plot   1"});
}

}  // namespace
}  // namespace layout
