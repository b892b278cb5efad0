// Every pen movement enters here: extents, window clipping, step multiplier, rotation and
// mirroring, then the line output.
#pragma once

#include <cstdint>

#include "app/run_context.h"

namespace pipeline {

// mode 2 = pen down, 3 = pen up; the new point in untransformed plotter steps.
void VECTOR(app::RunContext& ctx, std::int32_t mode, std::int32_t newY, std::int32_t newX);
// Transforms one point in place.
void ROTATE(const app::RunContext& ctx, std::int32_t& x, std::int32_t& y);

struct ClipResult {
  bool visible = false;
  bool outside = false;
  bool inside = false;
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// Clips (x1, y1)-(x2, y2) to the rectangle; bounds are inclusive.
ClipResult CLIP(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t xmin,
                std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);
// -1 below low, +1 above high, 0 otherwise.
constexpr std::int32_t MODE(std::int32_t high, std::int32_t low, std::int32_t v) {
  return v < low ? -1 : (v > high ? 1 : 0);
}

}  // namespace pipeline
