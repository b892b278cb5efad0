// The page geometry of the page formats: paper sizes and page boxes, SCALE, the /PAPER=FIT
// page and the drawing page, each with the report lines it hands back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "layout/paper.h"
#include "layout/scale.h"

namespace layout {
namespace {

using Lines = std::vector<std::string>;

TEST(Paper, SizesAndPageBoxes) {
  struct Case {
    const char* paper;
    bool eps;
    double width, height;
    PageBox box;
  };
  const Case cases[] = {
      {"A4", false, 595, 842, {20, 25, 575, 817}},
      {"A3", false, 841, 1190, {20, 25, 821, 1165}},
      {"A3  ", false, 841, 1190, {20, 25, 821, 1165}},  // the name as the configuration pads it
      {"A3", true, 841, 1190, {20, 25, 575, 817}},       // EPS keeps the A4 box
      {"A2", false, 1190, 1684, {20, 25, 575, 817}},
      {"FIT", false, 595, 842, {20, 25, 575, 817}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.paper) + (c.eps ? " EPS" : ""));
    core::RunOptions o;
    o.paperSize = c.paper;
    const PaperSize p = paper_points(o);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
    const PageBox b = page_box(o, c.eps);
    EXPECT_EQ(std::vector<int>({b.left, b.bottom, b.right, b.top}),
              std::vector<int>({c.box.left, c.box.bottom, c.box.right, c.box.top}));
    EXPECT_EQ(fit_paper(o), std::string(c.paper) == "FIT");
  }
}

TEST(SCALE, FactorsAndReportLines) {
  {
    core::RunOptions o;
    const Scaling s = SCALE(o, {.page = 7, .ymax = 500, .xmax = 1000}, 792, 555, 72);
    EXPECT_FLOAT_EQ(s.sx, 0.555f);
    EXPECT_FLOAT_EQ(s.sy, 0.555f);
    EXPECT_EQ(s.report, (Lines{"Processing plot   7, scaled to fit A4 paper size", "Scaling factor=15.663334"}));
  }
  {
    core::RunOptions o;
    o.paperSize = "A3 ";
    const Scaling s = SCALE(o, {.page = 1, .ymax = 500, .xmax = 1000}, 792, 555, 72);
    EXPECT_EQ(s.report.front(), "Processing plot   1, scaled to fit A3 paper size");
  }
  {
    core::RunOptions o;
    o.scaleGiven = true;
    o.scaleX = 2.0f;
    const Scaling s = SCALE(o, {.page = 12, .ymax = 500, .xmax = 1000}, 792, 555, 72, 1.5f);
    EXPECT_FLOAT_EQ(s.sy, 72.0f / 2032.0f);
    EXPECT_FLOAT_EQ(s.sx, 72.0f / 2032.0f * 1.5f * 2.0f);
    EXPECT_EQ(s.report, (Lines{"Processing plot  12"}));
  }
  {
    // A page without extent across takes its scale from the other direction alone; a page
    // of no extent at all stays true to size.
    core::RunOptions o;
    EXPECT_FLOAT_EQ(SCALE(o, {.page = 1, .ymax = 0, .xmax = 1000}, 792, 555, 72).sy, 0.555f);
    EXPECT_FLOAT_EQ(SCALE(o, {.page = 1}, 792, 555, 72).sy, 72.0f / 2032.0f);
  }
}

TEST(DrawingPage, FitPageIsTheDrawingAtTrueSizeWithItsMargin) {
  core::RunOptions o;
  o.paperSize = "FIT";
  o.scaleX = 2.0f;
  const render::PageWindow w{.page = 1, .ymax = 2032, .xmax = 4064, .ymin = -2032, .xmin = 0};
  const DrawingPage d = fit_page(o, w);
  EXPECT_DOUBLE_EQ(d.width, 2 * 144.0 + 2 * kFitMargin);
  EXPECT_DOUBLE_EQ(d.height, 144.0 + 2 * kFitMargin);
  EXPECT_DOUBLE_EQ(d.x(0), kFitMargin);
  EXPECT_DOUBLE_EQ(d.y(-2032), kFitMargin);
  EXPECT_DOUBLE_EQ(d.y(0), kFitMargin + 72.0);
}

TEST(DrawingPage, OnThePaperOrOfItsOwnSizeWithTheLinesToPrint) {
  const render::PageWindow w{.page = 2, .ymax = 2032, .xmax = 4064, .ymin = 0, .xmin = 0};
  {
    core::RunOptions o;
    o.paperSize = "A3";
    const PlacedPage p = drawing_page(o, w);
    EXPECT_EQ(p.page.width, 841.0);
    EXPECT_EQ(p.page.height, 1190.0);
    EXPECT_EQ(p.page.x(0), 20.0);
    EXPECT_EQ(p.page.y(0), 25.0);
    // The scale is SCALE's, in single precision: 801 points across 4064 steps.
    EXPECT_EQ(p.page.sx, static_cast<double>(801.0f / 4064.0f));
    EXPECT_EQ(p.report, SCALE(o, w, 1140, 801, 72).report);
    EXPECT_EQ(p.report.front(), "Processing plot   2, scaled to fit A3 paper size");
  }
  {
    core::RunOptions o;
    o.paperSize = "FIT";
    const PlacedPage p = drawing_page(o, w);
    EXPECT_DOUBLE_EQ(p.page.width, 144.0 + 2 * kFitMargin);
    EXPECT_EQ(p.report, (Lines{"Processing plot   2, page of 60.8 x 35.4 mm"}));
  }
}

}  // namespace
}  // namespace layout
