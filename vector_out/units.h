// Unit conversion of output coordinates: plotter steps to output units, and differences formed
// exactly before they are scaled. Rounding is core/rounding.h.
#pragma once

#include <cstdint>


namespace vector_out {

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
