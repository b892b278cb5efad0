// Angles of the symbol and curve commands, single precision as the controller computes them.
#pragma once

#include <cmath>
#include <cstdint>

namespace symbols {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 2.0f * kPi;

// Direction of (x, y), counter-clockwise from +X, 0 to 2*pi; (0, 0) is the caller's case.
inline float delta_direction(std::int32_t x, std::int32_t y) {
  if (x == 0) return y > 0 ? kPi / 2.0f : 3.0f * kPi / 2.0f;
  const float a = std::atan(std::fabs(static_cast<float>(y)) / std::fabs(static_cast<float>(x)));
  if (x < 0 && y >= 0) return kPi - a;
  if (x < 0) return kPi + a;
  if (y < 0) return kTwoPi - a;
  return a;
}

}  // namespace symbols
