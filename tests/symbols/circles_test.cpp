// CIRCLE, DRWCIR and DRWARC: chord counts per level, the end of an arc, truncated chord ends,
// the dash rule of type bit 1, and the refused types.

#include <cstdlib>
#include <limits>

#include "state/run_context.h"
#include "symbols/circles.h"
#include "tests/symbols/symbol_fixture.h"

namespace symbols_test {
namespace {

// Builds a circle or arc command, decodes it, and compares the chords it leaves as plot records.
// The tolerance level lives in the context, not in the message, so both helpers set it before they
// load and decode. They return nothing on success and the name of the stopping routine on a
// refusal. The centre is given relative to the current position, which is the start of the curve,
// and an arc's end is given relative to that centre. A drawn curve ends with a move back to its
// start.
struct Curve : CommandRun {
  using CommandRun::CommandRun;
  std::optional<std::string> circle(int type, long long cx, long long cy, int level = 7) {
    ctx.curves.toleranceLevel = level;
    Message m;
    support::circle(m, type, cx, cy);
    load(m);
    return decode();
  }
  std::optional<std::string> arc(int type, long long cx, long long cy, long long ex, long long ey, int level) {
    ctx.curves.toleranceLevel = level;
    Message m;
    support::arc(m, type, cx, cy, ex, ey);
    load(m);
    return decode();
  }
};

// The level picks the number of chords in a full turn: level 0 has 4 of 90 degrees, level 4 has 24
// of 15 degrees, level 7 has 180 of 2 degrees. The extra record is the move back to the start.
TEST(DRWCIR, ChordsPerLevelThenBackToTheStart) {
  const int chords[] = {4, 8, 12, 16, 24, 36, 72, 180, 360, 720};
  for (int level = 0; level <= 9; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Curve run;
    run.ctx.plot.currentX = 500;
    run.ctx.plot.currentY = -300;
    ASSERT_EQ(run.circle(6, 100, 0, level), std::nullopt);
    const auto r = run.records();
    ASSERT_EQ(r.size(), static_cast<std::size_t>(chords[level]) + 1);
    // All but the last record must be strokes; a curve does not begin with a move because the
    // plotter is already at its start.
    for (std::size_t i = 0; i + 1 < r.size(); ++i) ASSERT_EQ(r[i].code, D);
    EXPECT_EQ(r.back(), (VectorRecord{500, -300, M}));
    // The last chord closes the circle at the start point (within the truncation).
    EXPECT_LE(std::abs(r[r.size() - 2].x - 500), 1);
    EXPECT_LE(std::abs(r[r.size() - 2].y + 300), 1);
    EXPECT_EQ(run.ctx.plot.currentX, 500);
    EXPECT_EQ(run.ctx.plot.currentY, -300);
  }
}

TEST(DRWCIR, LevelZeroIsASquareTurningCounterClockwise) {
  Curve run;
  ASSERT_EQ(run.circle(6, 100, 0, 0), std::nullopt);
  const auto r = run.records();
  ASSERT_EQ(r.size(), 5u);
  // The centre is 100 to the right, so the start is the leftmost point and a counter-clockwise
  // turn reaches the bottom corner first. One step of tolerance is left because truncation can
  // turn 99.99 into 99.
  const VectorRecord corners[] = {{100, -100, D}, {200, 0, D}, {100, 100, D}, {0, 0, D}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(std::abs(r[i].x - corners[i].x), 1);
    EXPECT_LE(std::abs(r[i].y - corners[i].y), 1);
  }
}

TEST(DRWCIR, ChordEndsAreTruncatedTowardZero) {
  // Centre 15 above the start, 45 degrees per chord: the ends lie at +-10.61 from the centre.
  Curve run;
  ASSERT_EQ(run.circle(6, 0, 15, 1), std::nullopt);
  const auto r = run.records();
  ASSERT_EQ(r.size(), 9u);
  // The first chord ends at (10.61, 15 - 10.61), that is (10.61, 4.39), and truncates to (10,4).
  // The sum is truncated, not the offset from the centre: 15 - 10 would give 5.
  EXPECT_EQ(r[0], (VectorRecord{10, 4, D}));
  EXPECT_EQ(r[4], (VectorRecord{-10, 25, D}));  // -10.61 truncates to -10, not -11
  EXPECT_EQ(r[6], (VectorRecord{-10, 4, D}));
}

TEST(DRWCIR, RadiusOfTheMostNegativeCentreOffset) {
  // (-2^31, -2^31): the squares add up to 2^63, beyond the signed 64-bit range; the radius
  // of 3.04e9 steps saturates at the 32-bit limit.
  for (const bool arc : {false, true}) {
    SCOPED_TRACE(arc ? "arc" : "circle");
    // The drawing routines are called directly with listing on, so the line holds only the part
    // they append, without the beginning that CIRCLE writes.
    Curve run(true);
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    if (arc) {
      // The end offset of zero leaves nothing to draw, yet the centre and radius are still listed.
      symbols::DRWARC(run.ctx, kMin, kMin, 0, 0, true);
    } else {
      symbols::DRWCIR(run.ctx, kMin, kMin);
    }
    EXPECT_EQ(run.ctx.console.current_line(), ", M= -2147483648-2147483648, R= 2147483647");
  }
}

// A radius of zero gives no chords and no closing move either, and the position stays as it was.
TEST(DRWCIR, ZeroCentreOffsetDrawsNothing) {
  Curve run;
  run.ctx.plot.currentX = 40;
  ASSERT_EQ(run.circle(6, 0, 0), std::nullopt);
  EXPECT_TRUE(run.records().empty());
  EXPECT_EQ(run.ctx.plot.currentX, 40);
}

// When the sweep is a whole number of chords, the last one ends on the circle. Otherwise a shorter
// last chord goes to the given end point: at level 4, 50 degrees takes three chords of 15 degrees
// and a fourth for the rest.
TEST(DRWARC, EndOfTheSweep) {
  struct Case {
    const char* name;
    int type;
    long long cx, cy, ex, ey;
    int level;
    std::size_t chords;
    bool lastToEnd;  // the last chord goes to the end point exactly
  };
  // The start lies at angle 0 as seen from the centre. Only the direction of the end offset sets
  // the sweep, so it need not lie on the circle: (643,766) is 1000 away from the centre of a
  // circle of radius 100, but its angle is 50 degrees.
  const Case cases[] = {
      {"quarter turn at level 7", 3, -100, 0, 0, 100, 7, 45, false},
      {"45 degrees at level 4", 3, -100, 0, 100, 100, 4, 3, false},
      {"50 degrees at level 4", 3, -100, 0, 643, 766, 4, 4, true},
      {"clockwise 50 degrees at level 4", 2, -100, 0, 643, -766, 4, 4, true},
      {"equal angles make a full turn", 3, -100, 0, 100, 0, 0, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Curve run;
    ASSERT_EQ(run.arc(c.type, c.cx, c.cy, c.ex, c.ey, c.level), std::nullopt);
    const auto r = run.records();
    ASSERT_EQ(r.size(), c.chords + 1);
    EXPECT_EQ(r.back(), (VectorRecord{0, 0, M}));
    // The curve starts at the origin, so centre offset plus end offset is the absolute end point:
    // -100 + 643 = 543 and 766.
    const VectorRecord end{static_cast<std::int32_t>(c.cx + c.ex), static_cast<std::int32_t>(c.cy + c.ey), D};
    if (c.lastToEnd) {
      EXPECT_EQ(r[c.chords - 1], end);
    }
  }
}

// Type 2 runs clockwise and type 3 counter-clockwise. From the rightmost point the first goes down
// and the second up, so the sign of the first chord's y tells them apart.
TEST(DRWARC, ClockwiseRunsTheOtherWay) {
  Curve run;
  ASSERT_EQ(run.arc(2, -100, 0, 0, -100, 7), std::nullopt);
  const auto r = run.records();
  ASSERT_EQ(r.size(), 46u);
  EXPECT_LT(r[0].y, 0);
  Curve ccw;
  ASSERT_EQ(ccw.arc(3, -100, 0, 0, 100, 7), std::nullopt);
  EXPECT_GT(ccw.records()[0].y, 0);
}

// An end offset of zero has no direction, so no end angle follows from it; even the move back is
// left out.
TEST(DRWARC, ZeroEndOffsetDrawsNothing) {
  Curve run;
  ASSERT_EQ(run.arc(3, 100, 0, 0, 0, 7), std::nullopt);
  EXPECT_TRUE(run.records().empty());
}

TEST(CIRCLE, WideFormWeighsTheFirstGroupBy4096) {
  Curve run(true);
  // The first group carries 1 * 4096 and the rest carries 5, which makes 4101. The y offset of -3
  // adds too little to change the listed radius.
  ASSERT_EQ(run.circle(14, 4096 + 5, -3, 7), std::nullopt);
  EXPECT_EQ(run.lines().back(), "00000101  CIRCLE: 24 bit, ARC=F, M=     4101      -3, R=     4101");
}

TEST(CIRCLE, ListingShowsFormCentreAndRadius) {
  Curve run(true);
  run.ctx.plot.currentX = 1000;
  ASSERT_EQ(run.arc(1, 30, 40, 0, 50, 7), std::nullopt);
  // The listing shows the absolute centre, 1000 + 30 = 1030, but the radius comes from the offset
  // alone: the root of 30 * 30 + 40 * 40 is 50.
  EXPECT_EQ(run.lines().back(), "00000101  CIRCLE: 16 bit, ARC=T, M=     1030      40, R=       50");
}

// Bit 1 has the value 2: it is clear in 4 and set in 6 and 15. With it clear, dashes are switched
// on for this command unless solidLines is set.
TEST(CIRCLE, TypeBitOneSwitchesDashesOnForTheCommand) {
  struct Case {
    const char* name;
    int type;
    bool solidLines;
    bool stops;
  };
  const Case cases[] = {
      {"bit 1 clear dashes", 4, false, true},
      {"bit 1 set keeps the dash mode", 6, false, false},
      {"SOLIDLINES keeps it too", 4, true, false},
      {"type 15 keeps the dash mode", 15, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Curve run;
    run.ctx.plot.penDown = true;
    run.ctx.options.solidLines = c.solidLines;
    // No dash pattern: the first dashed chord stops the run.
    const auto stopped = run.circle(c.type, 100, 0);
    EXPECT_EQ(stopped.has_value(), c.stops);
    if (c.stops) {
      EXPECT_EQ(*stopped, "VECTR2");
    } else {
      EXPECT_FALSE(run.ctx.dash.enabled);
    }
  }
  Curve run;
  // A usable pattern lets the command run to its end. The segments start at index 1, and their
  // sizes, 20 and 20, add up to the pattern length of 40.
  run.ctx.dash.count = 2;
  run.ctx.dash.segments[1] = -20;
  run.ctx.dash.segments[2] = 20;
  run.ctx.dash.patternLength = 40;
  run.ctx.dash.gapLength = 20;
  ASSERT_EQ(run.circle(4, 100, 0), std::nullopt);
  EXPECT_FALSE(run.ctx.dash.enabled) << "put back after the command";
}

TEST(CIRCLE, WrongTypeAndShortMessageStop) {
  Curve run;
  // Type 15 passes above and 16 is refused. The reported position is that of the type, the second
  // value of the message.
  EXPECT_EQ(run.circle(16, 100, 0), "CIRCLE");
  EXPECT_EQ(run.last_lines(4), failure_lines({"CIRCLE: Wrong circle/arc type"}, at(2)));

  Curve shortRun;
  // The first value selects the command and the second is a valid type, so the data ends at the
  // third value, where the centre should begin.
  shortRun.load(std::vector<int>{12, 6});
  EXPECT_EQ(shortRun.decode(), "CIRCLE");
  EXPECT_EQ(shortRun.last_lines(4), failure_lines({"No more data in buffer"}, at(3)));
}

}  // namespace
}  // namespace symbols_test
