// Rounding of output coordinates, in the writers' own words: the step rules of the pipeline
// (nearest with halves away from zero, clamped to the signed 32-bit range), and the unit
// conversion factors.
#pragma once

#include <cstdint>

#include "pipeline/step_math.h"

namespace vector_out {

inline std::int32_t clamp32(std::int64_t v) { return pipeline::saturate_steps(v); }

// The same result as pipeline::nearest_steps; inside the 32-bit range it is worked out with
// an integer truncation instead of a library call, as the writers do it for every coordinate.
inline std::int32_t nearest(double v) {
  if (v > -2147483648.0 && v < 2147483647.0) {
    auto t = static_cast<std::int64_t>(v);
    const double fraction = v - static_cast<double>(t);  // exact
    if (fraction >= 0.5) {
      ++t;
    } else if (fraction <= -0.5) {
      --t;
    }
    return static_cast<std::int32_t>(t);
  }
  return pipeline::nearest_steps(v);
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
