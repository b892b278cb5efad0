
/*
 * Table tests for number conversion: integers to decimal text, doubles to the nearest 32-bit step
 * count, and the output units that one step makes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/rounding.h"
#include "vector_out/number_text.h"
#include "vector_out/units.h"

namespace {

TEST(I10STR, WritesDecimalWithoutBlanks) {
  struct Case {
    std::int32_t value;
    const char* want;
  };
  // The lowest value is the edge case: its magnitude, 2147483648, does not fit a signed 32-bit
  // integer.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {-4780, "-4780"},
      {12345, "12345"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(vector_out::I10STR(c.value).view(), c.want);
  }
}

TEST(Nearest, RoundsHalvesAwayFromZeroAndClampsToThe32BitRange) {
  struct Case {
    double v;
    std::int32_t want;
  };
  // 1e12 has no 32-bit value, so the result must be clamped before any cast.
  const Case cases[] = {
      {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.0, 0}, {1219.2, 1219},
      {1e12, std::numeric_limits<std::int32_t>::max()}, {-1e12, std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(core::nearest_steps(c.v), c.want);
  }
}

TEST(UnitsPerStep, IsHalfAnHpglUnitAt2032StepsPerInch) {
  // 40 units per mm * 25.4 / 2032 steps = 0.5; likewise 100 * 25.4 / 2032 = 1.25.
  EXPECT_EQ(vector_out::units_per_step(40.0f, 2032), 0.5f);
  EXPECT_FLOAT_EQ(vector_out::units_per_step(100.0f, 2032), 1.25f);
}

}  // namespace
