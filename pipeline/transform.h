// Every pen movement enters here: extents, window clipping, step multiplier, rotation and
// mirroring, then the line output.
#pragma once

#include <cstdint>

#include "app/run_context.h"
#include "pipeline/clip.h"

namespace pipeline {

// mode 2 = pen down, 3 = pen up; the new point in untransformed plotter steps.
void VECTOR(app::RunContext& ctx, std::int32_t mode, std::int32_t newY, std::int32_t newX);
// Transforms one point in place.
void ROTATE(const app::RunContext& ctx, std::int32_t& x, std::int32_t& y);

}  // namespace pipeline
