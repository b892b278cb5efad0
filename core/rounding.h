// Rounding and range rules, the one place they are written down: nearest integer with halves
// away from zero, truncation toward zero, and conversions that hold the result in a range
// instead of overflowing (coordinates come from untrusted plot data). The variants differ
// only in the range they keep and in what a value that is not a number gives.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace core {

inline constexpr std::int32_t kStepsMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kStepsMin = std::numeric_limits<std::int32_t>::min();

// v truncated toward zero and held in [lo, hi]; NaN gives ifNaN.
inline std::int64_t truncate_in(double v, std::int64_t lo, std::int64_t hi, std::int64_t ifNaN = 0) {
  if (std::isnan(v)) return ifNaN;
  if (v >= static_cast<double>(hi)) return hi;
  if (v <= static_cast<double>(lo)) return lo;
  return static_cast<std::int64_t>(v);
}

// v rounded to the nearest integer, halves away from zero, and held in [lo, hi]; NaN gives
// ifNaN. Inside the range the rounding is an integer truncation and an exact fraction test,
// not a library call: writers do it for every coordinate.
inline std::int64_t nearest_in(double v, std::int64_t lo, std::int64_t hi, std::int64_t ifNaN = 0) {
  if (std::isnan(v)) return ifNaN;
  if (v >= static_cast<double>(hi)) return hi;
  if (v <= static_cast<double>(lo)) return lo;
  auto t = static_cast<std::int64_t>(v);
  const double fraction = v - static_cast<double>(t);  // exact
  if (fraction >= 0.5) {
    ++t;
  } else if (fraction <= -0.5) {
    --t;
  }
  return t < lo ? lo : (t > hi ? hi : t);
}

// Plotter steps: the full signed 32-bit range.
inline std::int32_t saturate_steps(std::int64_t v) {
  if (v > kStepsMax) return kStepsMax;
  if (v < kStepsMin) return kStepsMin;
  return static_cast<std::int32_t>(v);
}
inline std::int32_t truncate_steps(double v) { return static_cast<std::int32_t>(truncate_in(v, kStepsMin, kStepsMax)); }
inline std::int32_t nearest_steps(double v) { return static_cast<std::int32_t>(nearest_in(v, kStepsMin, kStepsMax)); }
inline std::int32_t nearest_steps(float v) { return nearest_steps(static_cast<double>(v)); }

// Raster rows and columns of a single-precision position: as nearest_steps, but a position
// that is not a number lies before the page (the smallest value), so nothing is drawn for it.
inline std::int32_t nearest_dot(float v) {
  return static_cast<std::int32_t>(nearest_in(static_cast<double>(v), kStepsMin, kStepsMax, kStepsMin));
}

// Screen geometry: held within the symmetric range +-(2^31 - 1), so that the result can be
// negated.
inline constexpr std::int64_t kSymmetricMax = kStepsMax;
inline std::int32_t nearest_symmetric(double v) {
  return static_cast<std::int32_t>(nearest_in(v, -kSymmetricMax, kSymmetricMax));
}
inline std::int64_t nearest_symmetric_wide(double v) { return nearest_in(v, -kSymmetricMax, kSymmetricMax); }
inline std::int32_t truncate_symmetric(double v) {
  return static_cast<std::int32_t>(truncate_in(v, -kSymmetricMax, kSymmetricMax));
}

// Lengths of long segments, beyond the 32-bit range.
inline constexpr std::int64_t kWideLimit = 9'000'000'000'000'000'000;
inline std::int64_t truncate_wide(double v) { return truncate_in(v, -kWideLimit, kWideLimit); }
inline std::int64_t nearest_wide(double v) { return nearest_in(v, -kWideLimit, kWideLimit); }

// Switch values: the nearest whole number as a real, so that no value can overflow; a value
// that is not finite gives 0.
inline double nearest_real(float v) { return std::isfinite(v) ? std::round(static_cast<double>(v)) : 0.0; }
// Truncated toward zero to 16 bits, held at the ends of the range; not finite gives 0.
inline std::int16_t truncate_16(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int16_t>(truncate_in(static_cast<double>(v), -32768, 32767));
}

}  // namespace core
