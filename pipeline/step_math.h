// Rounding and range rules for plotter steps: nearest integer with halves away from zero,
// truncation toward zero, and conversions that saturate at the 32-bit range instead of
// overflowing (coordinates come from untrusted plot data).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace pipeline {

inline constexpr std::int32_t kStepsMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kStepsMin = std::numeric_limits<std::int32_t>::min();

inline std::int32_t saturate_steps(std::int64_t v) {
  if (v > kStepsMax) return kStepsMax;
  if (v < kStepsMin) return kStepsMin;
  return static_cast<std::int32_t>(v);
}

// Truncated toward zero; NaN gives 0.
inline std::int32_t truncate_steps(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(kStepsMax)) return kStepsMax;
  if (v <= static_cast<double>(kStepsMin)) return kStepsMin;
  return static_cast<std::int32_t>(v);
}

// Nearest integer, halves away from zero.
inline std::int32_t nearest_steps(double v) { return truncate_steps(std::round(v)); }

// The same for values beyond the 32-bit range (lengths of long segments).
inline std::int64_t truncate_wide(double v) {
  constexpr double kLimit = 9.0e18;
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return static_cast<std::int64_t>(kLimit);
  if (v <= -kLimit) return -static_cast<std::int64_t>(kLimit);
  return static_cast<std::int64_t>(v);
}
inline std::int64_t nearest_wide(double v) { return truncate_wide(std::round(v)); }

}  // namespace pipeline
