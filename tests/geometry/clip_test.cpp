
/*
 * Checks an integer segment clipper and its range classifier against worked numbers. One table
 * drives CLIP over a single rectangle and compares three flags and all four coordinates, so it
 * pins both the classification and the rounding. Two more tests pass segments chosen for half-way
 * rounding and for the ends of the 32-bit range, and the last one checks the three-way code from
 * MODE.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "geometry/clip.h"

namespace {

using geometry::CLIP;
using geometry::ClipResult;

struct Segment {
  std::int32_t x1, y1, x2, y2;
};

struct ClipCase {
  std::string name;
  Segment in;
  // visible is expected only where an end was moved, so a segment wholly inside sets inside alone.
  // outside needs both ends beyond the same side; the corner miss starts left of the rectangle and
  // ends above it, which leaves all three false.
  bool visible, outside, inside;
  // Equal to the input when inside or outside is set. In the corner miss both ends collapse to
  // (-10, 100), where y = x + 110 meets the top bound.
  Segment out;
};

TEST(Clip, AgainstTheRectangle0To100) {
  const std::vector<ClipCase> cases = {
      {"inside", {10, 20, 30, 40}, false, false, true, {10, 20, 30, 40}},
      {"on the boundary", {0, 0, 100, 100}, false, false, true, {0, 0, 100, 100}},
      {"left of it", {-10, 50, -1, 60}, false, true, false, {-10, 50, -1, 60}},
      {"right of it", {101, 50, 150, -60}, false, true, false, {101, 50, 150, -60}},
      {"below it", {-50, -1, 150, -20}, false, true, false, {-50, -1, 150, -20}},
      {"above it", {-50, 101, 150, 200}, false, true, false, {-50, 101, 150, 200}},
      {"horizontal crossing", {-50, 50, 150, 50}, true, false, false, {0, 50, 100, 50}},
      {"horizontal leaving", {50, 50, 150, 50}, true, false, false, {50, 50, 100, 50}},
      {"horizontal above it", {-50, 150, 50, 150}, false, true, false, {-50, 150, 50, 150}},
      {"vertical crossing", {30, 150, 30, -50}, true, false, false, {30, 100, 30, 0}},
      {"vertical left of it", {-30, 150, -30, -50}, false, true, false, {-30, 150, -30, -50}},
      {"diagonal entering", {-50, -50, 50, 50}, true, false, false, {0, 0, 50, 50}},
      {"diagonal through a corner", {-50, 50, 50, 150}, true, false, false, {0, 100, 0, 100}},
      {"corner miss", {-20, 90, 20, 130}, false, false, false, {-10, 100, -10, 100}},
      // Intercept 3 = 0 - nearest(-10 * 1/3); the entry height 3.33 rounds to 3.
      {"shallow entering", {-10, 0, 20, 10}, true, false, false, {0, 3, 20, 10}},
      {"steep entering from below", {0, -10, 10, 90}, true, false, false, {1, 0, 10, 90}},
      // Slope 0.25, intercept 33 = 20 - nearest(-12.5): heights 33 and nearest(25 + 33).
      {"both ends outside", {-50, 20, 150, 70}, true, false, false, {0, 33, 100, 58}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ClipResult r = CLIP(c.in.x1, c.in.y1, c.in.x2, c.in.y2, 0, 0, 100, 100);
    EXPECT_EQ(r.visible, c.visible);
    EXPECT_EQ(r.outside, c.outside);
    EXPECT_EQ(r.inside, c.inside);
    EXPECT_EQ(r.x1, c.out.x1);
    EXPECT_EQ(r.y1, c.out.y1);
    EXPECT_EQ(r.x2, c.out.x2);
    EXPECT_EQ(r.y2, c.out.y2);
  }
}

// The same segment is passed in both directions, so x = 5 cuts the first end and then the second.
// Halves round away from zero: nearest(2.5) is 3 and nearest(-2.5) is -3.
TEST(Clip, TheTwoEndsRoundTheirHeightsDifferently) {
  // Slope -0.5 meets x = 5 at height 5 exactly, but the rounding gives other heights: the
  // first end rounds the product and adds the intercept, the second rounds the sum.
  // First end: intercept 7 = 10 - nearest(2.5); height nearest(-2.5) + 7 = 4.
  ClipResult r = CLIP(-5, 10, 15, 0, 5, -100, 100, 100);
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.x1, 5);
  EXPECT_EQ(r.y1, 4);
  // Second end: intercept 8 = 0 - nearest(-7.5); height nearest(-2.5 + 8) = 6.
  r = CLIP(15, 0, -5, 10, 5, -100, 100, 100);
  EXPECT_TRUE(r.visible);
  EXPECT_EQ(r.x2, 5);
  EXPECT_EQ(r.y2, 6);
}

// The coordinate differences reach 4294967295, which a signed 32-bit integer cannot hold.
TEST(Clip, ExtremeCoordinatesStayInRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const ClipResult r = CLIP(kMin, kMin, kMax, kMax - 1, -10, -10, 10, 10);
  EXPECT_TRUE(r.visible);
  EXPECT_GE(r.x1, -10);
  EXPECT_LE(r.x2, 10);
  const ClipResult steep = CLIP(0, kMin, 1, kMax, -10, -10, 10, 10);
  EXPECT_FALSE(steep.inside);
}

// The high bound is passed before the low one, and both count as inside: 0 and 100 give 0, while
// 101 gives 1.
TEST(Mode, CodesBelowInsideAndAbove) {
  struct Row {
    std::int32_t v, want;
  };
  for (const Row& row : std::vector<Row>{{-1, -1}, {0, 0}, {50, 0}, {100, 0}, {101, 1}}) {
    SCOPED_TRACE(row.v);
    EXPECT_EQ(geometry::MODE(100, 0, row.v), row.want);
  }
  // The low bound is tested first.
  EXPECT_EQ(geometry::MODE(0, 10, 5), -1);
}

}  // namespace
