// Rounding of output coordinates: to the nearest integer with halves away from zero, held in
// the signed 32-bit range (a value beyond it is clamped, never wrapped).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vector_out {

inline std::int32_t clamp32(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

inline std::int32_t nearest(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(v);
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(r);
}

// Single precision: the value was computed in float and is rounded as such.
inline std::int32_t nearest(float v) { return nearest(static_cast<double>(v)); }

// Plotter units per step for a unit of `perMillimetre` units in one millimetre, as a 32-bit
// real: 40 gives HP-GL units (1/40 mm), 100 hundredths of a millimetre.
inline float units_per_step(float perMillimetre, std::int32_t stepsPerInch) {
  return perMillimetre / (static_cast<float>(stepsPerInch) * 0.03937008f);
}

// (v - origin) in single precision; the difference is formed exactly first.
inline float offset(std::int32_t v, std::int32_t origin) {
  return static_cast<float>(static_cast<std::int64_t>(v) - origin);
}

}  // namespace vector_out
