// Unit conversion of output coordinates: plotter steps to output units, and differences formed
// exactly before they are scaled. Rounding is core/rounding.h.
#pragma once

#include <cstdint>

#include "core/rounding.h"
#include "core/run_options.h"
#include "record/extents.h"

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

// The points of a drawing in output units, rounded: the distance from the drawing's lower left
// corner times the units per step and the /SCALE= factor of the axis.
class OutputScale {
 public:
  OutputScale(float unitsPerStep, const core::RunOptions& options)
      : fx_(unitsPerStep * options.scaleX), fy_(unitsPerStep * options.scaleY) {}
  // The drawing whose lower left corner is the output's origin.
  void set_drawing(const record::Extents& drawn) {
    xmin_ = drawn.xmin;
    ymin_ = drawn.ymin;
  }
  std::int32_t x(std::int32_t v) const { return core::nearest_steps(offset(v, xmin_) * fx_); }
  std::int32_t y(std::int32_t v) const { return core::nearest_steps(offset(v, ymin_) * fy_); }

 private:
  float fx_, fy_;
  std::int32_t xmin_ = 0, ymin_ = 0;
};

}  // namespace vector_out
