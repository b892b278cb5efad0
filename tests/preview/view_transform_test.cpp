// Where the viewer shows the page: fit, zoom about a point, zoom to a rectangle, pan limits.

#include <gtest/gtest.h>

#include "preview/view_transform.h"

namespace preview {
namespace {

// Checks the arithmetic that maps plot steps to window pixels and back. The tests start from fit,
// change the transform in place with zoom_about, zoom_to or pan, and compare columns, rows and
// scale with values worked out by hand. Page coordinates under a pixel are read before the change,
// because afterwards the same pixel shows another point.
constexpr PlotBox kPage{0, 0, 16000, 12000};
// The margin of 16 applies on each side and the status line takes 20 rows, so the middle of the
// picture is (1280 / 2, 940 / 2) = (640, 470).
constexpr ViewArea kArea{1280, 960, 16, 20};

TEST(ViewTransform, FitCentresTheWholePageInTheAreaAboveTheStatusLine) {
  // 1248 / 16000 = 0.078 and 908 / 12000 is about 0.0757; the smaller one lets both directions
  // fit.
  const ViewTransform t = fit(kPage, kArea);
  // 1248 x 908 pixels for 16000 x 12000 steps: the height decides.
  EXPECT_DOUBLE_EQ(t.scale, 908.0 / 12000.0);
  EXPECT_NEAR(t.column(8000), 640.0, 1e-9);
  EXPECT_NEAR(t.row(6000), 470.0, 1e-9);
  EXPECT_GE(t.column(0), 16.0 - 1e-9);
  EXPECT_LE(t.column(16000), 1280.0 - 16.0 + 1e-9);
  EXPECT_NEAR(t.row(12000), 16.0, 1e-9);
  EXPECT_NEAR(t.row(0), 940.0 - 16.0, 1e-9);
  EXPECT_DOUBLE_EQ(zoom_factor(t, kPage, kArea), 1.0);
}

TEST(ViewTransform, FitOfAFlatOrPointPageStaysFinite) {
  // A point has no extent at all and the other two lack one, so a plain division by the size would
  // not give a finite scale.
  for (const PlotBox page : {PlotBox{5, 5, 5, 5}, PlotBox{0, 7, 1000, 7}, PlotBox{-3, -900, -3, 900}}) {
    const ViewTransform t = fit(page, kArea);
    EXPECT_GT(t.scale, 0.0);
    EXPECT_LE(t.scale, kLargestScale);
    EXPECT_NEAR(t.column((page.xmin + page.xmax) / 2), 640.0, 1e-6);
  }
}

TEST(ViewTransform, ZoomAboutAPointKeepsThatPointUnderIt) {
  const struct {
    double factor, column, row;
  } cases[] = {{1.25, 100, 100}, {4.0, 1000, 800}, {0.8, 640, 470}, {1.25 * 1.25 * 1.25, 333, 222}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    ViewTransform t = fit(kPage, kArea);
    const double x = t.x(c.column), y = t.y(c.row);
    zoom_about(t, c.factor, c.column, c.row, kPage, kArea);
    EXPECT_NEAR(t.scale, fit(kPage, kArea).scale * c.factor, 1e-12);
    EXPECT_NEAR(t.column(x), c.column, 1e-6);
    EXPECT_NEAR(t.row(y), c.row, 1e-6);
  }
}

TEST(ViewTransform, ZoomStopsAtItsLimits) {
  ViewTransform t = fit(kPage, kArea);
  zoom_about(t, 1e9, 640, 470, kPage, kArea);
  EXPECT_DOUBLE_EQ(t.scale, kLargestScale);
  zoom_about(t, 1e-12, 640, 470, kPage, kArea);
  EXPECT_DOUBLE_EQ(t.scale, smallest_scale(kPage, kArea));
  EXPECT_DOUBLE_EQ(t.scale, fit(kPage, kArea).scale / 8);
  const ViewTransform before = t;
  // The scale is at its lower limit here, so the whole transform is compared, position included.
  zoom_about(t, 0.0, 640, 470, kPage, kArea);  // no factor, no change
  EXPECT_EQ(t, before);
}

TEST(ViewTransform, PanMovesThePictureWithThePointer) {
  ViewTransform t = fit(kPage, kArea);
  zoom_about(t, 4, 640, 470, kPage, kArea);
  const double x = t.x(500), y = t.y(300);
  pan(t, 40, -25, kPage, kArea);
  EXPECT_NEAR(t.column(x), 540, 1e-6);
  EXPECT_NEAR(t.row(y), 275, 1e-6);
}

TEST(ViewTransform, PanStopsWithTheMiddleOfTheWindowOnThePageEdge) {
  ViewTransform t = fit(kPage, kArea);
  zoom_about(t, 10, 640, 470, kPage, kArea);
  // Rows count downwards, so a negative row movement lifts the picture and brings y = 0 up to the
  // middle.
  pan(t, 1e7, -1e7, kPage, kArea);  // far to the right and up: the lower left corner is the limit
  EXPECT_NEAR(t.x(640), 0.0, 1e-6);
  EXPECT_NEAR(t.y(470), 0.0, 1e-6);
  pan(t, -1e8, 1e8, kPage, kArea);
  EXPECT_NEAR(t.x(640), 16000.0, 1e-6);
  EXPECT_NEAR(t.y(470), 12000.0, 1e-6);
}

TEST(ViewTransform, ZoomToARectangleShowsItWholeInTheMiddle) {
  ViewTransform t = fit(kPage, kArea);
  const double x0 = t.x(200), y0 = t.y(100), x1 = t.x(328), y1 = t.y(164);  // 128 x 64 pixels
  zoom_to(t, 328, 164, 200, 100, kPage, kArea);  // corners in any order
  EXPECT_NEAR(t.column((x0 + x1) / 2), 640, 1e-6);
  EXPECT_NEAR(t.row((y0 + y1) / 2), 470, 1e-6);
  // The height would allow 940 / 64, about 14.7, so the smaller 10 wins.
  EXPECT_NEAR(t.scale, fit(kPage, kArea).scale * 10, 1e-12);  // the width decides: 1280 / 128
  const PlotBox v = visible(t, kArea);
  EXPECT_LE(v.xmin, x0 + 1e-6);
  EXPECT_GE(v.xmax, x1 - 1e-6);
  // Row 164 lies below row 100, so y1 is the lower edge. At ten times the scale 94 of the old rows
  // fit, against 64 selected, which leaves room without a tolerance.
  EXPECT_LE(v.ymin, y1);
  EXPECT_GE(v.ymax, y0);
}

}  // namespace
}  // namespace preview
