// The integer line clipper against a rectangle with inclusive bounds.

#include <gtest/gtest.h>

#include "geometry/iiclip.h"

namespace {

// visible is true for a segment already inside as well as for a clipped one. A rejected segment is
// expected back unchanged, even the one that misses the corner, which is at y = 100 when it
// reaches x = 0. Entering from the top, the slope is -3, so y = 50 falls at x = 66.67 and rounds
// to 67.
TEST(IICLIP, SegmentsAgainstTheRectangle) {
  const struct {
    const char* name;
    std::int32_t x0, y0, x1, y1;
    bool visible;
    std::int32_t cx0, cy0, cx1, cy1;
  } cases[] = {
      {"inside, on the bounds", 0, 0, 100, 50, true, 0, 0, 100, 50},
      {"both ends left of the view", -50, 10, -1, 40, false, -50, 10, -1, 40},
      {"both ends above", 10, 60, 90, 70, false, 10, 60, 90, 70},
      {"left to right through the view", -100, 25, 200, 25, true, 0, 25, 100, 25},
      {"left to right, sloped", -100, 0, 200, 30, true, 0, 10, 100, 20},
      {"vertical through", 40, -10, 40, 90, true, 40, 0, 40, 50},
      {"vertical beside", 101, -10, 101, 90, false, 101, -10, 101, 90},
      {"horizontal below", -5, -1, 50, -1, false, -5, -1, 50, -1},
      {"corner to corner beyond", -100, -50, 200, 100, true, 0, 0, 100, 50},
      {"entering from the top", 50, 100, 75, 25, true, 67, 50, 75, 25},
      {"missing the corner", -60, 40, 20, 120, false, -60, 40, 20, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = geometry::IICLIP(0, 0, 100, 50, c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(r.visible, c.visible);
    EXPECT_EQ(r.x0, c.cx0);
    EXPECT_EQ(r.y0, c.cy0);
    EXPECT_EQ(r.x1, c.cx1);
    EXPECT_EQ(r.y1, c.cy1);
  }
}

TEST(IICLIP, ExtremeCoordinatesStayWithin32Bits) {
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  const auto r = geometry::IICLIP(0, 0, 639, 479, kMin, kMin, kMax, kMax);
  EXPECT_TRUE(r.visible);
  EXPECT_GE(r.x0, 0);
  EXPECT_LE(r.x1, 639);
  EXPECT_GE(r.y0, 0);
  EXPECT_LE(r.y1, 479);
  // The line rises by one unit over the whole 32-bit width. Its height at x = 0 is about 0.5, so
  // only the x values are compared exactly.
  const auto flat = geometry::IICLIP(0, 0, 639, 479, kMin, 0, kMax, 1);
  EXPECT_TRUE(flat.visible);
  EXPECT_EQ(flat.x0, 0);
  EXPECT_EQ(flat.x1, 639);
}

}  // namespace
