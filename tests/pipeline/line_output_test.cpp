
/*
 * Draws single line segments and compares the draw and move records they leave with expected
 * lists, for solid lines, dashes, dots and pen-up moves. A test sets the pen and the pattern in a
 * new run context, passes segments to VECTR2 through draw() and reads the records back from the
 * context's vector file. The dash state stays in the context between draws, so their order
 * matters: a line may have to finish the dash that the line before it began. Failures are expected
 * as a FatalStop, whose console lines are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "pipeline/line_output.h"
#include "state/run_context.h"
#include "tests/pipeline/pipeline_fixture.h"

namespace pipeline_test {
namespace {

struct Seg {
  std::int32_t x1, y1, x2, y2;
};

// Negative lengths are drawn and positive ones are gaps, so {-10, 10} gives a patternLength of 20
// and a gapLength of 10. A zero adds to neither sum but still takes a place in the pattern.
void set_pattern(state::RunContext& ctx, std::int32_t type, const std::vector<std::int32_t>& segments) {
  auto& d = ctx.dash;
  d.enabled = true;
  d.type = type;
  d.count = static_cast<std::int32_t>(segments.size());
  d.patternLength = 0;
  d.gapLength = 0;
  // Segments are stored from index 1, element 0 is left alone.
  std::size_t j = 1;
  for (std::int32_t s : segments) {
    d.segments.at(j++) = s;
    d.patternLength += s < 0 ? -s : s;
    if (s > 0) d.gapLength += s;
  }
}

void draw(state::RunContext& ctx, const Seg& s, std::int32_t mode = 2) {
  // VECTR2 takes the new point before the old one, and y before x in both.
  pipeline::VECTR2(ctx, mode, s.y2, s.x2, s.y1, s.x1);
}

struct DashCase {
  std::string name;
  std::int32_t type;
  std::vector<std::int32_t> pattern;
  std::vector<Seg> polyline;  // pen-down segments drawn one after the other
  // A record holds the point a stroke or move goes to, so the start of a line shows up only where
  // a move or a dot is written there.
  std::vector<VectorRecord> want;
};

// In a fixed pattern the unused rest of a segment goes over to the next line: after 25 steps of
// {-10, 10} the third piece has 5 left, so the next line draws to 30 before its gap. The adaptive
// types fit the gaps to each line instead. In 45 steps two repeats leave 25 steps for two gaps,
// which become 12 each, and the last step is a short dash.
TEST(Vectr2, CutsPenDownSegmentsIntoDashes) {
  const std::vector<DashCase> cases = {
      {"fixed, 25 steps: the dash carries over", 1, {-10, 10}, {{0, 0, 25, 0}, {25, 0, 50, 0}},
       {{10, 0, D}, {20, 0, M}, {25, 0, D}, {30, 0, D}, {40, 0, M}, {50, 0, D}}},
      {"fixed, 20 steps: the next line starts a new dash", 1, {-10, 10}, {{0, 0, 20, 0}, {20, 0, 40, 0}},
       {{10, 0, D}, {20, 0, M}, {30, 0, D}, {40, 0, M}}},
      {"type 0 cuts like type 1", 0, {-10, 10}, {{0, 0, 25, 0}}, {{10, 0, D}, {20, 0, M}, {25, 0, D}}},
      {"fixed, carry longer than the next line", 1, {-10, 10}, {{0, 0, 25, 0}, {25, 0, 28, 0}, {28, 0, 40, 0}},
       {{10, 0, D}, {20, 0, M}, {25, 0, D}, {28, 0, D}, {30, 0, D}, {40, 0, M}}},
      {"fixed, carry ends exactly at the line end", 1, {-10, 10}, {{0, 0, 25, 0}, {25, 0, 30, 0}, {30, 0, 45, 0}},
       {{10, 0, D}, {20, 0, M}, {25, 0, D}, {30, 0, D}, {40, 0, M}, {45, 0, D}}},
      {"fixed, vertical upwards", 1, {-10, 10}, {{0, 0, 0, 25}}, {{0, 10, D}, {0, 20, M}, {0, 25, D}}},
      {"fixed, vertical downwards", 1, {-10, 10}, {{5, 0, 5, -25}}, {{5, -10, D}, {5, -20, M}, {5, -25, D}}},
      {"fixed, leftwards", 1, {-10, 10}, {{0, 0, -25, 0}}, {{-10, 0, D}, {-20, 0, M}, {-25, 0, D}}},
      {"fixed, diagonal 3-4-5", 1, {-10, 10}, {{0, 0, 30, 40}},
       {{6, 8, D}, {12, 16, M}, {18, 24, D}, {24, 32, M}, {30, 40, D}}},
      {"fixed, zero-length dash segment", 1, {0, 10}, {{0, 0, 25, 0}},
       {{0, 0, D}, {10, 0, M}, {10, 0, D}, {20, 0, M}, {20, 0, D}, {25, 0, M}}},
      {"adaptive, 45 steps: gaps stretched to 12", 3, {-10, 10}, {{0, 0, 45, 0}},
       {{10, 0, D}, {22, 0, M}, {32, 0, D}, {44, 0, M}, {45, 0, D}}},
      {"adaptive, 15 steps: gap shrunk to 5", 3, {-10, 10}, {{0, 0, 15, 0}}, {{10, 0, D}, {15, 0, M}}},
      {"adaptive restarts on every line", 3, {-10, 10}, {{0, 0, 45, 0}, {45, 0, 90, 0}},
       {{10, 0, D}, {22, 0, M}, {32, 0, D}, {44, 0, M}, {45, 0, D},
        {55, 0, D}, {67, 0, M}, {77, 0, D}, {89, 0, M}, {90, 0, D}}},
      {"adaptive, shorter than half the pattern", 3, {-10, 10}, {{0, 0, 9, 0}}, {{9, 0, D}}},
      {"adaptive, exactly half the pattern", 3, {-10, 10}, {{0, 0, 10, 0}}, {{10, 0, D}}},
      {"adaptive, pattern without gaps", 3, {-10, 0}, {{0, 0, 45, 0}}, {{45, 0, D}}},
      {"adaptive, gaps shrunk to nothing", 3, {0, 1, 0, 1}, {{0, 0, 1, 0}}, {{1, 0, D}}},
      {"fixed, pattern of zero-length dashes", 1, {0, 0}, {{0, 0, 25, 0}}, {{25, 0, D}}},
      {"dots, 25 steps", 5, {-10, 10}, {{0, 0, 25, 0}},
       {{0, 0, M}, {0, 0, D}, {10, 0, M}, {10, 0, D}, {20, 0, M}, {20, 0, D}}},
      {"dots carry over like dashes", 5, {-10, 10}, {{0, 0, 25, 0}, {25, 0, 40, 0}},
       {{0, 0, M}, {0, 0, D}, {10, 0, M}, {10, 0, D}, {20, 0, M}, {20, 0, D},
        {25, 0, M}, {25, 0, D}, {30, 0, M}, {30, 0, D}}},
      {"adaptive dots, 45 steps", 7, {-10, 10}, {{0, 0, 45, 0}},
       {{0, 0, M}, {0, 0, D}, {10, 0, M}, {10, 0, D}, {22, 0, M}, {22, 0, D}, {32, 0, M}, {32, 0, D},
        {44, 0, M}, {44, 0, D}}},
      {"zero-length line writes nothing", 1, {-10, 10}, {{5, 5, 5, 5}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context for each case keeps the carry and the records of one case out of the next.
    Context t;
    t.ctx.plot.penDown = true;
    set_pattern(t.ctx, c.type, c.pattern);
    for (const Seg& s : c.polyline) draw(t.ctx, s);
    EXPECT_EQ(t.records(), c.want);
    // The counter goes up once for a line, however many records it is cut into, and also for the
    // line of length zero that writes none.
    EXPECT_EQ(t.ctx.counters.vectors, static_cast<std::int32_t>(c.polyline.size()));
    EXPECT_EQ(t.ctx.dash.previousMode, 2);
  }
}

TEST(Vectr2, CarryAfterTheFirstLine) {
  Context t;
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 1, {-10, 10});
  draw(t.ctx, {0, 0, 25, 0});
  EXPECT_DOUBLE_EQ(t.ctx.dash.carry, 5.0);
  // The index runs on past the two segments of the pattern: 3 stands for the first segment in its
  // second round.
  EXPECT_EQ(t.ctx.dash.index, 3);
}

TEST(Vectr2, PenUpSegmentRestartsThePattern) {
  Context t;
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 1, {-10, 10});
  draw(t.ctx, {0, 0, 25, 0});
  // The move drops the 5 steps left of the dash at x = 25, so the line from 100 begins with a full
  // dash to 110.
  draw(t.ctx, {25, 0, 100, 0}, 3);
  draw(t.ctx, {100, 0, 125, 0});
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{
                             {10, 0, D}, {20, 0, M}, {25, 0, D}, {100, 0, M}, {110, 0, D}, {120, 0, M}, {125, 0, D}}));
}

TEST(Vectr2, FractionalCarryLongerThanTheLineStopsAtItsEnd) {
  Context t;
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 1, {-4, 4});
  draw(t.ctx, {0, 0, 10, 1});  // length 10.05: the third dash has 1.95 left
  const auto first = t.records().size();
  draw(t.ctx, {10, 1, 11, 2});  // length 1.41: the dash goes on to the end and beyond
  const auto all = t.records();
  // The rest of the dash must not be drawn past the line, so the second line adds a single record
  // at its own end point and keeps what is left, about 0.54, for later.
  ASSERT_EQ(all.size(), first + 1);
  EXPECT_EQ(all.back(), (VectorRecord{11, 2, D}));
  EXPECT_NEAR(t.ctx.dash.carry, 1.9501 - 1.4142, 1e-3);
}

// Cutting into dashes takes dash mode, a lowered pen and mode 2 together. If one of them is
// missing, the line gives one record, and penUps turns the code of a mode 3 move into a draw.
TEST(Vectr2, PlainRecords) {
  struct Row {
    std::string name;
    bool penDown, enabled, penUps;
    std::int32_t mode;
    std::int16_t wantCode;
  };
  const std::vector<Row> rows = {
      {"pen-up move", true, false, false, 3, M},
      {"pen-down line", true, false, false, 2, D},
      {"pen-up move in dash mode", true, true, false, 3, M},
      {"line with the pen up in dash mode", false, true, false, 2, D},
      {"PENUPS draws moves", true, false, true, 3, D},
      {"PENUPS in dash mode", true, true, true, 3, D},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Context t;
    t.ctx.plot.penDown = r.penDown;
    t.ctx.options.penUps = r.penUps;
    set_pattern(t.ctx, 1, {-10, 10});
    // This has to follow set_pattern, which switches dash mode on.
    t.ctx.dash.enabled = r.enabled;
    draw(t.ctx, {0, 0, 25, 0}, r.mode);
    EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{25, 0, r.wantCode}}));
    // The mode is remembered as it was passed in, even where penUps has changed the code of the
    // record.
    EXPECT_EQ(t.ctx.dash.previousMode, r.mode);
    EXPECT_EQ(t.ctx.counters.vectors, 1);
  }
}

// The gap ending at x = 20 stays a move: penUps acts on whole pen-up movements, not on the gaps
// inside a dashed line.
TEST(Vectr2, PenUpsKeepsTheCodesOfDashes) {
  Context t;
  t.ctx.plot.penDown = true;
  t.ctx.options.penUps = true;
  set_pattern(t.ctx, 1, {-10, 10});
  draw(t.ctx, {0, 0, 25, 0});
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{10, 0, D}, {20, 0, M}, {25, 0, D}}));
}

TEST(Vectr2, DashModeWithoutPatternStops) {
  Context t;
  t.ctx.plot.penDown = true;
  t.ctx.dash.enabled = true;
  draw(t.ctx, {0, 0, 25, 0}, 3);  // a move is written as it is
  // Counted after the move, so that the comparison covers just what the failing line prints.
  const auto before = t.lines().size();
  try {
    draw(t.ctx, {25, 0, 50, 0});
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(t.lines_since(before, stop),
              (std::vector<std::string>{"", "Dash mode enabled before dash pattern assignment", "STOP [VECTR2]"}));
  }
}

TEST(Vectr2, IndexKeepsItsPhaseNearTheTopOfItsRange) {
  Context t;
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 1, {-10, 10, -3});
  // With mode 2 as the previous mode the first line continues the pattern at the index set below
  // instead of starting again at segment 1.
  t.ctx.dash.previousMode = 2;
  t.ctx.dash.index = std::numeric_limits<std::int32_t>::max() - 1;  // segment 3 of 3 is next
  // The 23 steps use segments 3, 1 and 2 (3 + 10 + 10), which takes the index past the largest
  // std::int32_t. The second line must still go on with segment 3, a dash of 3 to x = 26.
  draw(t.ctx, {0, 0, 23, 0});
  draw(t.ctx, {23, 0, 40, 0});
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{3, 0, D}, {13, 0, D}, {23, 0, M}, {26, 0, D}, {36, 0, D},
                                                     {40, 0, M}}));
}

TEST(Vectr2, LongLinesAcrossTheWholeRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  Context t;
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 3, {-16000, 16000});
  // Each axis spans 4294967295 steps and the diagonal about 6.07e9, more than 32 bits can hold. At
  // 16000 steps a piece that is also far more than 100000 pieces. Whatever is written, the last
  // record has to reach the exact end point.
  draw(t.ctx, {kMin, kMin, kMax, kMax});
  const auto all = t.records();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().x, kMax);
  EXPECT_EQ(all.back().y, kMax);
}

TEST(Vectr2, FailedWriteStops) {
  // No vector file is opened, so the first dash already fails to be written.
  Context t(false);
  t.ctx.plot.penDown = true;
  set_pattern(t.ctx, 1, {-10, 10});
  const auto before = t.lines().size();
  try {
    draw(t.ctx, {0, 0, 25, 0});
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(t.lines_since(before, stop),
              (std::vector<std::string>{"Write error temporary data file", "STOP [VECTR2]"}));
  }
}

}  // namespace
}  // namespace pipeline_test

namespace pipeline_test {
namespace {

// A line that would need more than 100000 pieces is drawn solid, with one warning a run; a
// line just below the limit is still dashed.
TEST(Vectr2, ALineOfTooManyDashesIsDrawnSolid) {
  const struct {
    const char* name;
    std::int32_t type;
    std::vector<std::int32_t> pattern;
    std::int32_t length;
    bool solid;
  } cases[] = {
      {"100000 pieces", 1, {-1, 1}, 100'000, false},
      {"100002 pieces", 1, {-1, 1}, 100'002, true},
      {"dots", 5, {-1, 1}, 2'000'000, true},
      {"adaptive", 3, {-3, 2}, 1'000'000, true},
      {"sixteen segments", 1, {-1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1}, 100'008, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The warning appears once in a run, so each case needs a run of its own to show it.
    Context t;
    t.ctx.plot.penDown = true;
    set_pattern(t.ctx, c.type, c.pattern);
    draw(t.ctx, {0, 0, c.length, 0});
    // The way back is a second line of the same length. It must be drawn solid as well, but
    // without a second warning.
    draw(t.ctx, {c.length, 0, 0, 0});
    const auto all = t.records();
    const auto lines = t.lines();
    const auto warnings = std::count(lines.begin(), lines.end(), "More than 100000 dashes in one line, drawn solid");
    if (c.solid) {
      EXPECT_EQ(all, (std::vector<VectorRecord>{{c.length, 0, D}, {0, 0, D}}));
      EXPECT_EQ(warnings, 1);
    } else {
      EXPECT_GT(all.size(), 100'000u);
      EXPECT_EQ(warnings, 0);
    }
  }
}

}  // namespace
}  // namespace pipeline_test
