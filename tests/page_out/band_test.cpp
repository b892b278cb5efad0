
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "page_out/band.h"
#include "page_out/band_queues.h"
#include "page_out/page_replay.h"
#include "core/rounding.h"
#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"

namespace {

using page_out::Band;

constexpr std::int32_t kB = 20;

// The dots of band rows -4 to 40 as (band row, column) pairs.
std::set<std::pair<int, int>> dots(const Band& band, std::int32_t B = kB) {
  std::set<std::pair<int, int>> out;
  for (int k = -4; k < 40; ++k) {
    const auto row = band.row(k, B);
    for (std::size_t j = 0; j < row.size(); ++j)
      for (int bit = 0; bit < 8; ++bit)
        if (row[j] & (0x80 >> bit)) out.insert({k, static_cast<int>(j * 8) + bit - 4});
  }
  return out;
}

TEST(PIXREP, BitsOfTheRowAndDotWidths) {
  {
    Band band;
    band.PIXREP(1, 0, 0, kB);
    EXPECT_EQ(band.row(0, kB)[0], 0x08);  // column 0 is bit 4 of the first byte
    band.PIXREP(1, 0, 4, kB);
    EXPECT_EQ(band.row(0, kB)[1], 0x80);  // column 4 is the top bit of the second byte
  }
  {
    Band band;
    band.PIXREP(3, 5, 10, kB);
    std::set<std::pair<int, int>> block;
    for (int r = 4; r <= 6; ++r)
      for (int c = 9; c <= 11; ++c) block.insert({r, c});
    EXPECT_EQ(dots(band), block);
  }
  // Ring sizes: 1, 3, 5, 6, 6, 8, 8, 12, 12 dots, no offset beyond 4, no dot twice.
  const int total[] = {0, 1, 4, 9, 15, 21, 29, 37, 49, 61};
  for (int w = 1; w <= 9; ++w) {
    SCOPED_TRACE(w);
    Band band;
    band.PIXREP(w, 10, 20, kB);
    const auto d = dots(band);
    EXPECT_EQ(d.size(), static_cast<std::size_t>(total[w]));
    for (const auto& [r, c] : d) {
      EXPECT_LE(std::abs(r - 10), 4);
      EXPECT_LE(std::abs(c - 20), 4);
    }
  }
}

TEST(PIXREP, DotsOutsideTheBufferOrRowAreDropped) {
  Band band;
  band.PIXREP(9, -4, 0, kB);       // reaches four rows above the margin rows
  band.PIXREP(9, 0, kB * 8 - 4, kB);  // centre beyond the end of the row: nothing wraps
  band.PIXREP(9, 1 << 20, 5, kB);  // far below the buffer
  for (const auto& [r, c] : dots(band)) {
    EXPECT_GE(r, -4);
    EXPECT_LT(c, kB * 8 - 4);
  }
  EXPECT_EQ(band.row(0, kB)[kB - 1] & 0x0F, 0x0F);
}

TEST(PIXREP, WidthNineNearTheBandTopFillsTheMarginRows) {
  Band band;
  band.PIXREP(9, 0, 10, kB);
  EXPECT_TRUE(dots(band).contains({-4, 10}));
  EXPECT_TRUE(dots(band).contains({4, 10}));
}

TEST(RLINE, DotsAlongEachKindOfLine) {
  using Dots = std::set<std::pair<int, int>>;
  struct Case {
    const char* name;
    int r0, c0, r1, c1;
    Dots want;
  };
  const Case cases[] = {
      {"same row", 3, 5, 3, 2, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
      {"same column", 1, 7, 4, 7, {{1, 7}, {2, 7}, {3, 7}, {4, 7}}},
      {"adjacent rows, d = 3", 2, 0, 3, 3, {{2, 0}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}},
      {"adjacent rows, d = -3", 2, 6, 3, 3, {{2, 6}, {2, 5}, {3, 4}, {3, 3}}},
      {"adjacent rows, d = -2 meets on both", 2, 6, 3, 4, {{2, 6}, {2, 5}, {3, 5}, {3, 4}}},
      {"one point", 5, 5, 5, 5, {{5, 5}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"steep in columns", 0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Band band;
    band.RLINE(1, c.c1, c.r1 + 100, c.c0, c.r0 + 100, 100, kB);
    EXPECT_EQ(dots(band), c.want);
  }
}

TEST(RLINE, StepsOfAtMostOneDot) {
  Band band;
  band.RLINE(1, 17, 30, 2, 3, 0, kB);
  const auto d = dots(band);
  EXPECT_TRUE(d.contains({3, 2}));
  // Steps of a dot length along the line stop within one dot of the end point.
  EXPECT_TRUE(d.contains({29, 17}));
  EXPECT_FALSE(d.contains({30, 17}));
  for (int r = 3; r <= 29; ++r) {
    bool found = false;
    for (const auto& [dr, dc] : d) found = found || dr == r;
    EXPECT_TRUE(found) << "row " << r;
  }
}

TEST(ClipSegment, EndsOnTheRectangle) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    bool visible;
    int wx0, wy0, wx1, wy1;
  };
  const Case cases[] = {
      {"inside", 1, 1, 5, 5, true, 1, 1, 5, 5},
      {"both beyond one edge", -5, 1, -1, 8, false, -5, 1, -1, 8},
      {"vertical through", 3, -10, 3, 20, true, 3, 0, 3, 10},
      {"horizontal through", -10, 4, 20, 4, true, 0, 4, 10, 4},
      {"vertical outside", 11, -10, 11, 20, false, 11, -10, 11, 20},
      {"diagonal through", -5, -5, 15, 15, true, 0, 0, 10, 10},
      {"entering from the left", -10, 0, 10, 10, true, 0, 5, 10, 10},
      {"passing a corner", -3, 8, 3, 14, false, 0, 11, 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
    EXPECT_EQ(page_out::clip_segment(0, 0, 10, 10, x0, y0, x1, y1), c.visible);
    if (c.visible) {
      EXPECT_EQ(x0, c.wx0);
      EXPECT_EQ(y0, c.wy0);
      EXPECT_EQ(x1, c.wx1);
      EXPECT_EQ(y1, c.wy1);
    }
  }
}

TEST(RasterGeometry, RowsRowLengthAndBandHeight) {
  const render::PageWindow page{.ymax = 1000, .xmax = 2000, .ymin = 0, .xmin = 0};
  // A page as wide as the paper: B = NINT(W / 8 + 1) + 2.
  auto g = page_out::raster_geometry(page, 1.0f, 6.59f, 9220, 6590);
  EXPECT_EQ(g.rowBytes, 827);
  EXPECT_EQ(g.bandHeight, 163839 / 827 - 15);
  EXPECT_EQ(g.rows, 2018);
  EXPECT_EQ(g.columnLimit, 6590);
  // Page rows stop at the paper length; passes round the band height down.
  g = page_out::raster_geometry(page, 10.0f, 0.5f, 3100, 2330, 24);
  EXPECT_EQ(g.rows, 3100);
  EXPECT_EQ(g.bandHeight % 24, 0);
  // No drawn extent across the page: two bytes and the tallest bands.
  const render::PageWindow line{.ymax = 0, .xmax = 2000, .ymin = 0, .xmin = 0};
  g = page_out::raster_geometry(line, 1.0f, 1.0f, 3100, 2330);
  EXPECT_EQ(g.rowBytes, 2);
  EXPECT_EQ(g.bandHeight, 163839 / 2 - 15);
}

// RASTER against a vector file: pens, moves, markers and band clipping.
class RasterTest : public ::testing::Test {
 protected:
  support::PageRun w{core::OutputFormat::PCL4};
  page_out::Band band;
  page_out::WorkerPool pool{2};

  std::set<std::pair<int, int>> raster(const std::vector<support::Rec>& recs, std::int32_t bandStart,
                                       std::int32_t height = 30) {
    if (w.count == 0) w.records(recs);
    const render::PageWindow page{.ymax = 100, .xmax = 100, .ymin = 0, .xmin = 0, .lastRecord = w.count,
                                    .firstRecord = 1};
    const page_out::RasterGeometry g{.rows = 200, .rowBytes = kB, .bandHeight = height, .columnLimit = 120};
    const auto records = w.plot_records();
    page_out::RASTER(render::Page(records, page), w.ctx.options, std::span(&band, 1), 1.0f, 1.0f, bandStart, g, pool);
    return dots(band);
  }
};

TEST_F(RasterTest, NothingIsDrawnBeforeAPenOrWithOutputPenZero) {
  EXPECT_TRUE(raster({support::move(2, 2), support::draw(20, 20)}, 0).empty());
  w.ctx.options.penMap[3] = 0;
  EXPECT_TRUE(raster({support::pen(3), support::draw(20, 20)}, 0).empty());
}

TEST_F(RasterTest, ConstantYBecomesOneColumn) {
  const auto d = raster({support::pen(1), support::move(2, 7), support::draw(12, 7)}, 0);
  ASSERT_EQ(d.size(), 11u);
  for (const auto& [r, c] : d) EXPECT_EQ(c, 7);
  EXPECT_TRUE(d.contains({6, 7}));   // x = 2 is raster row 6
  EXPECT_TRUE(d.contains({16, 7}));
}

TEST_F(RasterTest, ALineAcrossTheBandBorderIsClippedToEachBand) {
  const std::vector<support::Rec> recs{support::pen(1), support::move(0, 5), support::draw(50, 5)};
  const auto first = raster(recs, 0, 20);
  band.DINIT();
  const auto second = raster(recs, 20, 20);
  // Rows 4 to 54; the first band holds rows 0 to 20 (+1 for half the dot), the second 19 to 40.
  EXPECT_TRUE(first.contains({4, 5}));
  EXPECT_TRUE(first.contains({20, 5}));
  EXPECT_FALSE(first.contains({22, 5}));
  EXPECT_TRUE(second.contains({0, 5}));
  EXPECT_TRUE(second.contains({-1, 5}));
  EXPECT_FALSE(second.contains({-2, 5}));
}

TEST_F(RasterTest, MarkersReturnToTheOriginAndPensSetTheWidth) {
  w.ctx.options.penDotWidth[2] = 3;
  const auto d = raster({support::pen(2), support::move(20, 20), support::marker(2), support::draw(0, 0)}, 0);
  EXPECT_TRUE(d.contains({4, 0}));
  EXPECT_TRUE(d.contains({5, 1}));
  EXPECT_TRUE(d.contains({3, 1}));
  EXPECT_FALSE(d.contains({24, 20}));
}

TEST_F(RasterTest, AReadErrorStopsRaster) {
  w.records({support::pen(1)});
  const render::PageWindow page{.ymax = 100, .xmax = 100, .lastRecord = 5, .firstRecord = 1};
  const page_out::RasterGeometry g{.rows = 200, .rowBytes = kB, .bandHeight = 30, .columnLimit = 120};
  const auto records = w.plot_records();
  try {
    page_out::RASTER(render::Page(records, page), w.ctx.options, std::span(&band, 1), 1.0f, 1.0f, 0, g, pool);
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(stop.stop_line(), "STOP [RASTER]");
  }
  EXPECT_EQ(w.lines().back(), "Read error temporary data file");
}

}  // namespace

namespace {

// Lines shared out among bands by the queues against every line offered to every band: all
// dot widths, band borders and lines across many bands, on one thread and on several, and
// for a later group of bands of a long page.
TEST(BandQueues, EachBandGetsTheDotsOfEveryLineOfferedToIt) {
  std::mt19937 random(12);
  std::uniform_int_distribution<int> row(-20, 760), column(-30, 250), width(1, 9);
  std::vector<page_out::Segment> lines;
  auto add = [&](std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1, std::int32_t w) {
    lines.push_back({.row0 = r0, .column0 = c0, .row1 = r1, .column1 = c1, .w = w,
                     .margin = core::nearest_dot(static_cast<float>(w) * 0.5f)});
  };
  // Enough lines that bands are handed out several times while lines are still coming.
  for (int i = 0; i < 60000; ++i) {
    const int r = row(random), c = column(random);
    // Mostly short lines, some of them ending just above or below a band border.
    std::uniform_int_distribution<int> near(-8, 8);
    add(r, c, i % 50 == 0 ? row(random) : r + near(random), c + near(random), width(random));
  }
  add(-10, 0, 755, 230, 9);
  add(0, 100, 755, 101, 1);
  add(49, 5, 49, 200, 9);

  const page_out::RasterGeometry g{.rows = 750, .rowBytes = kB + 10, .bandHeight = 50, .columnLimit = 230};
  constexpr std::size_t kBands = 15;
  std::vector<Band> alone(kBands);
  for (std::size_t b = 0; b < kBands; ++b) page_out::draw_band(alone[b], static_cast<std::int32_t>(b) * 50, g, lines);

  auto share_out = [&](std::span<Band> bands, std::int32_t firstBandStart, std::int32_t threads) {
    page_out::BandQueues queues(bands, firstBandStart, g);
    page_out::WorkerPool pool(threads);
    pool.start(pool.size(), [&](std::int32_t) { queues.work(); });
    for (std::size_t i = 0; i < lines.size(); i += 1000) {
      queues.add(std::span(lines).subspan(i, std::min<std::size_t>(1000, lines.size() - i)));
    }
    queues.finish();
    pool.wait();
  };
  for (const std::int32_t threads : {1, 2, 7}) {
    std::vector<Band> together(kBands);
    share_out(together, 0, threads);
    for (std::size_t b = 0; b < kBands; ++b) {
      EXPECT_TRUE(std::ranges::equal(together[b].bytes(), alone[b].bytes())) << "band " << b << ", " << threads << " threads";
    }
    std::vector<Band> later(4);
    share_out(later, 9 * 50, threads);
    for (std::size_t b = 0; b < later.size(); ++b) {
      EXPECT_TRUE(std::ranges::equal(later[b].bytes(), alone[9 + b].bytes())) << "band " << 9 + b << ", " << threads << " threads";
    }
  }
  for (const auto& b : alone) EXPECT_FALSE(dots(b, kB + 10).empty());
}

}  // namespace
