// The viewer's page and its drawing surface: segments kept once per pen, blocks of one pen
// with their boxes, the page replayed as every device gets it; anti-aliased lines of a
// width, cut to the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "preview/view_canvas.h"
#include "preview/view_draw.h"
#include "preview/view_page.h"
#include "tests/preview/preview_fixture.h"

namespace preview {
namespace {

using support::draw;
using support::marker;
using support::move;
using support::pen;

TEST(ViewPage, ARepeatedSegmentIsKeptOnceButCountedEachTime) {
  PageBuilder b({});
  b.add(1, {0, 0, 10, 0});
  b.add(1, {10, 0, 0, 0});  // the same stroke backwards
  b.add(1, {0, 0, 10, 0});
  b.add(2, {0, 0, 10, 0});  // another pen over it: kept, it changes the colour
  b.add(0, {5, 5, 6, 6});   // pen 0 draws nothing
  const ViewPage p = b.finish();
  ASSERT_EQ(p.segments.size(), 2u);
  EXPECT_EQ(p.vectors[1], 3);
  EXPECT_EQ(p.vectors[2], 1);
  EXPECT_EQ(p.vectors[0], 1);
  ASSERT_EQ(p.blocks.size(), 2u);
  EXPECT_EQ(p.blocks[0].pen, 1);
  EXPECT_EQ(p.blocks[1].pen, 2);
}

TEST(ViewPage, BlocksHoldOnePenAtMostABlockOfSegmentsAndTheirBox) {
  PageBuilder b({});
  for (std::int32_t i = 0; i < 600; ++i) b.add(3, {i, -i, i + 1, 2 * i});
  b.add(4, {-7, 3, 1, 9});
  const ViewPage p = b.finish();
  ASSERT_EQ(p.blocks.size(), 4u);  // 256 + 256 + 88 of pen 3, then pen 4
  EXPECT_EQ(p.blocks[0].count, kBlockSegments);
  EXPECT_EQ(p.blocks[2].count, 88u);
  EXPECT_EQ(p.blocks[2].first, 512u);
  EXPECT_EQ(p.blocks[1].xmin, 256);
  EXPECT_EQ(p.blocks[1].xmax, 512);
  EXPECT_EQ(p.blocks[1].ymin, -511);
  EXPECT_EQ(p.blocks[1].ymax, 1022);
  EXPECT_EQ(p.blocks[3].pen, 4);
  EXPECT_EQ(p.blocks[3].xmin, -7);
  EXPECT_EQ(p.blocks[3].ymax, 9);
}

TEST(ViewPage, ManyDistinctSegmentsSurviveTheTableGrowing) {
  PageBuilder b({});
  for (std::int32_t i = 0; i < 5000; ++i) b.add(1, {i, i, i, i + 1});
  for (std::int32_t i = 0; i < 5000; ++i) b.add(1, {i, i + 1, i, i});
  EXPECT_EQ(b.finish().segments.size(), 5000u);
}

TEST(ViewPage, RecordsAreReadWithThePenMapAndEachPlotStartsAtTheOrigin) {
  support::PreviewRun run;
  run.run.options.penMap = {0, 2, 2, 3, 4, 5, 6, 7, 9};  // pen 1 draws as 2, pen 8 as 9 (shown as 8)
  run.records({pen(1), move(10, 10), draw(20, 10), marker(2), draw(5, 5), pen(8), draw(6, 6)});
  const ViewPage p = load_page(run.run.options, run.page_of(run.page(0, 0, 20, 10)));
  ASSERT_EQ(p.segments.size(), 3u);
  EXPECT_EQ(p.segments[0], (Segment{10, 10, 20, 10}));
  EXPECT_EQ(p.segments[1], (Segment{0, 0, 5, 5}));
  EXPECT_EQ(p.vectors[2], 2);
  EXPECT_EQ(p.vectors[8], 1);
}

// Unlike the screen preview's, the viewer's point is moved by draws, moves and new plots only:
// not by a record of no known kind, with or without a pen, nor by the first plot's marker.
TEST(ViewPage, OnlyDrawsMovesAndNewPlotsMoveThePoint) {
  support::PreviewRun run;
  const support::Rec unknown{50, 50, 7};
  run.records({move(1, 1), unknown, pen(1), draw(2, 2), unknown, marker(1), draw(3, 1)});
  const ViewPage p = load_page(run.run.options, run.page_of(run.page(0, 0, 3, 2)));
  ASSERT_EQ(p.segments.size(), 2u);
  EXPECT_EQ(p.segments[0], (Segment{1, 1, 2, 2}));
  EXPECT_EQ(p.segments[1], (Segment{2, 2, 3, 1}));
}

TEST(ViewCanvas, AHairlineCoversItsRowAndFadesOverTheNext) {
  Canvas c(20, 20);
  c.clear(0xFFFFFF);
  c.line(2, 10.5, 17, 10.5, 0.5, 0x000000);
  EXPECT_EQ(c.pixel(9, 10), 0x000000u);
  EXPECT_EQ(c.pixel(9, 9), 0xFFFFFFu);
  EXPECT_EQ(c.pixel(9, 11), 0xFFFFFFu);
  Canvas d(20, 20);
  d.clear(0xFFFFFF);
  d.line(2, 10.0, 17, 10.0, 0.5, 0x000000);  // between two rows: both half covered
  EXPECT_EQ(d.pixel(9, 9), d.pixel(9, 10));
  EXPECT_NE(d.pixel(9, 9), 0x000000u);
  EXPECT_NE(d.pixel(9, 9), 0xFFFFFFu);
}

TEST(ViewCanvas, AWideLineCoversItsWidthAndItsRoundEnds) {
  Canvas c(40, 40);
  c.clear(0xFFFFFF);
  c.line(10, 20.5, 30, 20.5, 3.0, 0xFF0000);
  int full = 0;
  for (int r = 0; r < 40; ++r) full += c.pixel(20, r) == 0xFF0000u;
  EXPECT_EQ(full, 5);  // within 2.5 of the middle
  EXPECT_EQ(c.pixel(8, 20), 0xFF0000u);  // the round end reaches past the end point
  EXPECT_EQ(c.pixel(7, 17), 0xFFFFFFu);  // but not into the corner
}

TEST(ViewCanvas, FarEndsAndBadNumbersDrawOnlyWhatIsInside) {
  Canvas c(50, 50);
  c.clear(0xFFFFFF);
  c.line(-1e12, 25.5, 1e12, 25.5, 0.5, 0x000000);
  int n = 0;
  for (int col = 0; col < 50; ++col) n += c.pixel(col, 25) == 0x000000u;
  EXPECT_EQ(n, 50);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  c.line(nan, 0, 10, 10, 0.5, 0xFF0000);
  c.line(0, 0, std::numeric_limits<double>::infinity(), 10, 0.5, 0xFF0000);
  for (int col = 0; col < 50; ++col)
    for (int row = 0; row < 50; ++row) EXPECT_NE(c.pixel(col, row), 0xFF0000u);
}

TEST(ViewStandIn, TheLastPictureIsMovedAndScaledToTheNewView) {
  Canvas from(40, 30);
  from.clear(0xFFFFFF);
  from.set(10, 5, 0xFF0000);
  const ViewTransform old{.left = 0, .top = 30, .scale = 1};
  Canvas out(40, 30);
  // Panned by (+7, +3) pixels: the red pixel follows.
  stand_in(out, from, old, {.left = -7, .top = 33, .scale = 1}, 0x123456);
  EXPECT_EQ(out.pixel(17, 8), 0xFF0000u);
  EXPECT_EQ(out.pixel(10, 5), 0xFFFFFFu);
  EXPECT_EQ(out.pixel(2, 2), 0x123456u);  // nothing drawn there before: the ground
  // Twice the scale about the top left corner: the pixel covers 2 x 2.
  stand_in(out, from, old, {.left = 0, .top = 30, .scale = 2}, 0x123456);
  for (const auto& [c, r] : {std::pair{20, 10}, {21, 10}, {20, 11}, {21, 11}}) EXPECT_EQ(out.pixel(c, r), 0xFF0000u);
  EXPECT_EQ(out.pixel(22, 10), 0xFFFFFFu);
}

}  // namespace
}  // namespace preview
