
/*
 * Sends pen movements through the coordinate transformation and the window clipper and checks the
 * records, extents and pen position that result. ROTATE is tested alone on a pair of coordinates;
 * VECTOR is tested as the whole path, where a movement starts at the last position in the context,
 * is clipped to the window, transformed and written. Clipping comes before the transformation, so
 * the window is given in untransformed coordinates. The last position carries over from one VECTOR
 * call to the next, so tests either set it first or build on the movement before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "pipeline/transform.h"
#include "state/run_context.h"
#include "tests/pipeline/pipeline_fixture.h"

namespace pipeline_test {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The defaults leave a point unchanged, so a case names just the settings it is about. Designated
// initializers must keep the order of these fields.
struct RotateCase {
  std::string name;
  std::int32_t extraRotation = 0;
  std::int32_t plotRotation = 0;
  std::int32_t multiplier = 1;
  bool mirrorX = false;
  bool mirrorY = false;
  std::int32_t x, y;
  std::int32_t wantX, wantY;
};

// The steps apply in the order multiplier, rotation, mirror. A turn is clockwise: 90 degrees takes
// (x, y) to (y, -x), so (100, 0) becomes (0, -100), and mirror X then negates y to give (0, 100).
// Both mirrors together swap x and y instead of negating them. Quarter turns are exact, while 180
// degrees cuts fractions toward zero, so 100 comes back as -99. Results beyond 32 bits stop at the
// nearest limit, as when the lowest value is negated.
TEST(Rotate, TransformsPointsInPlace) {
  const std::vector<RotateCase> cases = {
      {.name = "no rotation", .x = 7, .y = -3, .wantX = 7, .wantY = -3},
      {.name = "rot 90 of (0,100)", .extraRotation = 90, .x = 0, .y = 100, .wantX = 100, .wantY = 0},
      {.name = "rot 90 of (100,0)", .extraRotation = 90, .x = 100, .y = 0, .wantX = 0, .wantY = -100},
      {.name = "plot rotation 90", .plotRotation = 90, .x = 0, .y = 100, .wantX = 100, .wantY = 0},
      {.name = "plot and extra add to 90", .extraRotation = 45, .plotRotation = 45, .x = 0, .y = 100,
       .wantX = 100, .wantY = 0},
      {.name = "rot 180 of (0,100) truncates", .extraRotation = 180, .x = 0, .y = 100, .wantX = 0, .wantY = -99},
      {.name = "rot 180 of (3,4) truncates r", .extraRotation = 180, .x = 3, .y = 4, .wantX = -2, .wantY = -3},
      {.name = "rot 180 of (100,0) on the axis", .extraRotation = 180, .x = 100, .y = 0, .wantX = -99, .wantY = 0},
      {.name = "rot 180 of the origin", .extraRotation = 180, .mirrorX = true, .x = 0, .y = 0, .wantX = 0,
       .wantY = 0},
      {.name = "mirror X", .mirrorX = true, .x = 10, .y = 20, .wantX = 10, .wantY = -20},
      {.name = "mirror Y", .mirrorY = true, .x = 10, .y = 20, .wantX = -10, .wantY = 20},
      {.name = "mirror X and Y", .mirrorX = true, .mirrorY = true, .x = 10, .y = 20, .wantX = 20, .wantY = 10},
      {.name = "multiplier 2", .multiplier = 2, .x = 3, .y = -4, .wantX = 6, .wantY = -8},
      {.name = "multiplier before rotation", .extraRotation = 90, .multiplier = 2, .x = 0, .y = 100, .wantX = 200,
       .wantY = 0},
      {.name = "rotation before mirror X", .extraRotation = 90, .mirrorX = true, .x = 100, .y = 0, .wantX = 0,
       .wantY = 100},
      {.name = "rotation before mirror Y", .extraRotation = 90, .mirrorY = true, .x = 100, .y = 0, .wantX = 0,
       .wantY = -100},
      {.name = "multiplier saturates", .multiplier = 255, .x = kMax / 2, .y = kMin / 2, .wantX = kMax, .wantY = kMin},
      {.name = "rot 90 of the lowest X", .extraRotation = 90, .x = kMin, .y = 5, .wantX = 5, .wantY = kMax},
      {.name = "mirror of the lowest Y", .mirrorX = true, .x = 1, .y = kMin, .wantX = 1, .wantY = kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ROTATE writes no records, so no vector file is needed.
    Context t(false);
    t.ctx.transform.extraRotation = c.extraRotation;
    t.ctx.transform.plotRotation = c.plotRotation;
    t.ctx.controller.stepMultiplier = c.multiplier;
    t.ctx.transform.mirrorX = c.mirrorX;
    t.ctx.transform.mirrorY = c.mirrorY;
    // ROTATE changes its arguments in place, so it gets copies and the case stays as it is.
    std::int32_t x = c.x, y = c.y;
    pipeline::ROTATE(t.ctx, x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

TEST(Rotate, LargeCoordinatesAtAnyAngleStayInRange) {
  // The angles include one of more than a full turn, 1000 degrees.
  for (std::int32_t a : {1, 33, 180, 270, 359, 1000}) {
    SCOPED_TRACE(a);
    Context t(false);
    t.ctx.transform.extraRotation = a;
    for (auto [x, y] : std::vector<std::pair<std::int32_t, std::int32_t>>{{kMax, kMax}, {kMin, kMin}, {kMin, 1}, {1, kMin}}) {
      // The starting point is kept for the comparison of distances below.
      std::int32_t rx = x, ry = y;
      pipeline::ROTATE(t.ctx, rx, ry);
      // Rotation keeps the distance from the origin as far as the 32-bit range allows.
      const double r0 = std::hypot(static_cast<double>(x), static_cast<double>(y));
      // Only growth is checked, because a coordinate held at the 32-bit limit shortens the
      // distance. The small factor leaves room for rounding.
      EXPECT_LE(std::hypot(static_cast<double>(rx), static_cast<double>(ry)), r0 * 1.0001);
    }
  }
}

struct WindowCase {
  std::string name;
  // True keeps the part of a movement inside the window, false the part outside it.
  bool inclusive;
  std::int32_t fromX, fromY, toX, toY;
  std::vector<VectorRecord> want;
};

// A piece that starts away from the pen needs a move to its start first. Crossing an inclusive
// window from x = -50 to 150 gives a move to 0 and a draw to 100. The exclusive window gives two
// pieces instead, a draw to 0, then a move to 100 and a draw to 150. A corner miss passes x = 0 at
// y = 110, above the window, so it is dropped whole or kept whole.
TEST(Vector, ClipsPenDownMovementsToTheWindow) {
  const std::vector<WindowCase> cases = {
      {"inclusive, entering", true, -50, 50, 50, 50, {{0, 50, M}, {50, 50, D}}},
      {"inclusive, inside", true, 10, 10, 90, 20, {{90, 20, D}}},
      {"inclusive, leaving", true, 50, 50, 150, 50, {{100, 50, D}}},
      {"inclusive, crossing", true, -50, 50, 150, 50, {{0, 50, M}, {100, 50, D}}},
      {"inclusive, diagonal entering", true, -50, -50, 50, 50, {{0, 0, M}, {50, 50, D}}},
      {"inclusive, beyond one edge", true, -50, 10, -10, 90, {}},
      {"inclusive, corner miss", true, -20, 90, 20, 130, {}},
      {"inclusive, on the boundary", true, 0, 0, 100, 0, {{100, 0, D}}},
      {"exclusive, crossing", false, -50, 50, 150, 50, {{0, 50, D}, {100, 50, M}, {150, 50, D}}},
      {"exclusive, entering", false, -50, 50, 50, 50, {{0, 50, D}}},
      {"exclusive, leaving", false, 50, 50, 150, 50, {{100, 50, M}, {150, 50, D}}},
      {"exclusive, inside", false, 10, 10, 90, 20, {}},
      {"exclusive, corner miss", false, -20, 90, 20, 130, {{-20, 90, M}, {20, 130, D}}},
      {"exclusive, beyond one edge", false, -50, 10, -10, 90, {{-50, 10, M}, {-10, 90, D}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Context t;
    t.ctx.window = {.xmin = 0, .ymin = 0, .xmax = 100, .ymax = 100, .active = true, .inclusive = c.inclusive};
    t.ctx.plot.penDown = true;
    t.ctx.plot.lastX = c.fromX;
    t.ctx.plot.lastY = c.fromY;
    // The new position is passed with y before x.
    pipeline::VECTOR(t.ctx, 2, c.toY, c.toX);
    EXPECT_EQ(t.records(), c.want);
    // The position follows the full movement, not the clipped piece, so that the next movement
    // starts where the plot really is.
    EXPECT_EQ(t.ctx.plot.lastX, c.toX);
    EXPECT_EQ(t.ctx.plot.lastY, c.toY);
  }
}

TEST(Vector, WithoutWindowDrawsTheWholeMovement) {
  Context t;
  t.ctx.plot.penDown = true;
  pipeline::VECTOR(t.ctx, 2, 20, 10);
  // This is a move to x = -30, y = -5; mode 3 gives a move record and still counts as a vector.
  pipeline::VECTOR(t.ctx, 3, -5, -30);
  pipeline::VECTOR(t.ctx, 2, 0, 0);
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{10, 20, D}, {-30, -5, M}, {0, 0, D}}));
  EXPECT_EQ(t.ctx.counters.vectors, 3);
}

TEST(Vector, EntryMoveAndSegmentAreTransformed) {
  Context t;
  t.ctx.transform.extraRotation = 90;
  t.ctx.controller.stepMultiplier = 2;
  // The doubled end point (100, 100) is turned to y = -100, outside these bounds, and is still
  // drawn because the window was applied before the transformation.
  t.ctx.window = {.xmin = 0, .ymin = 0, .xmax = 100, .ymax = 100, .active = true, .inclusive = true};
  t.ctx.plot.penDown = true;
  t.ctx.plot.lastX = -50;
  t.ctx.plot.lastY = 50;
  pipeline::VECTOR(t.ctx, 2, 50, 50);
  // (0, 50) and (50, 50) doubled and turned clockwise.
  EXPECT_EQ(t.records(), (std::vector<VectorRecord>{{100, 0, M}, {100, -100, D}}));
}

TEST(Vector, ExtentsOfPenDownMovementsOnly) {
  Context t;
  t.ctx.transform.extraRotation = 90;
  t.ctx.plot.penDown = true;
  // Although it adds no extents itself, this move sets the start of the next line, x = -400 and y
  // = -500, which then counts for the drawn extents.
  pipeline::VECTOR(t.ctx, 3, -500, -400);  // pen up: no extents
  EXPECT_EQ(t.ctx.rawExtents.xmin, 0);
  EXPECT_EQ(t.ctx.rawExtents.ymin, 0);
  EXPECT_EQ(t.ctx.drawnExtents.xmin, 0);
  EXPECT_EQ(t.ctx.drawnExtents.ymin, 0);
  EXPECT_EQ(t.ctx.drawnExtents.ymax, 0);

  // The raw minimum stays at 0 because the extents start from 0 and the new point (10, 30) lies
  // above that on both axes.
  pipeline::VECTOR(t.ctx, 2, 30, 10);
  // Raw: the untransformed new point. Drawn: both transformed end points, (-500, 400) and (30, -10).
  EXPECT_EQ(t.ctx.rawExtents.xmin, 0);
  EXPECT_EQ(t.ctx.rawExtents.xmax, 10);
  EXPECT_EQ(t.ctx.rawExtents.ymin, 0);
  EXPECT_EQ(t.ctx.rawExtents.ymax, 30);
  EXPECT_EQ(t.ctx.drawnExtents.xmin, -500);
  EXPECT_EQ(t.ctx.drawnExtents.xmax, 30);
  EXPECT_EQ(t.ctx.drawnExtents.ymin, -10);
  EXPECT_EQ(t.ctx.drawnExtents.ymax, 400);
}

TEST(Vector, ExtentsFollowTheClippedPieces) {
  Context t;
  t.ctx.window = {.xmin = 0, .ymin = 0, .xmax = 100, .ymax = 100, .active = true, .inclusive = true};
  t.ctx.plot.penDown = true;
  t.ctx.plot.lastX = -50;
  t.ctx.plot.lastY = 50;
  pipeline::VECTOR(t.ctx, 2, 50, 250);
  // The raw extents take the end point before clipping, while the drawn ones stop at the window
  // edge at 100.
  EXPECT_EQ(t.ctx.rawExtents.xmax, 250);
  EXPECT_EQ(t.ctx.drawnExtents.xmin, 0);
  EXPECT_EQ(t.ctx.drawnExtents.xmax, 100);
  EXPECT_EQ(t.ctx.drawnExtents.ymax, 50);
}

TEST(Vector, ListingModeKeepsExtentsAndWritesNothing) {
  // A write would stop the run here, since no vector file is open, so getting through the call
  // shows that none was tried.
  Context t(false);
  t.ctx.options.listOnly = true;
  t.ctx.window = {.xmin = 0, .ymin = 0, .xmax = 100, .ymax = 100, .active = true, .inclusive = false};
  t.ctx.plot.penDown = true;
  t.ctx.plot.lastX = -50;
  t.ctx.plot.lastY = 50;
  pipeline::VECTOR(t.ctx, 2, 50, 150);
  EXPECT_EQ(t.ctx.counters.records, 0);
  EXPECT_EQ(t.ctx.counters.vectors, 0);
  EXPECT_EQ(t.ctx.rawExtents.xmax, 150);
  // Both pieces outside the window count, from -50 to 0 and from 100 to 150, although neither is
  // written.
  EXPECT_EQ(t.ctx.drawnExtents.xmin, -50);
  EXPECT_EQ(t.ctx.drawnExtents.xmax, 150);
  EXPECT_EQ(t.ctx.plot.lastX, 150);
}

TEST(Vector, FailedEntryMoveStopsInVector) {
  Context t(false);  // no vector file: every write fails
  t.ctx.window = {.xmin = 0, .ymin = 0, .xmax = 100, .ymax = 100, .active = true, .inclusive = true};
  // Starting outside the window makes the move to (0, 50) the first record. VECTOR writes it
  // itself, so the stop carries its name.
  t.ctx.plot.lastX = -50;
  t.ctx.plot.lastY = 50;
  const auto before = t.lines().size();
  try {
    pipeline::VECTOR(t.ctx, 2, 50, 50);
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(t.lines_since(before, stop),
              (std::vector<std::string>{"Write error temporary data file", "STOP [VECTOR]"}));
  }
}

TEST(Vector, FailedSegmentWriteStopsInVectr2) {
  Context t(false);
  const auto before = t.lines().size();
  try {
    // Without a window there is no entry move, so the first write is the segment, and that happens
    // in VECTR2.
    pipeline::VECTOR(t.ctx, 2, 50, 50);
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(t.lines_since(before, stop),
              (std::vector<std::string>{"Write error temporary data file", "STOP [VECTR2]"}));
  }
}

}  // namespace
}  // namespace pipeline_test
