// Every pen movement enters here: extents, window clipping, step multiplier, rotation and
// mirroring, then the line output.
#pragma once

#include <cstdint>

#include "geometry/clip.h"

namespace state {
struct RunContext;
}

namespace pipeline {

// mode 2 = pen down, 3 = pen up; the new point in untransformed plotter steps.
void VECTOR(state::RunContext& ctx, std::int32_t mode, std::int32_t newY, std::int32_t newX);
// Transforms one point in place.
void ROTATE(const state::RunContext& ctx, std::int32_t& x, std::int32_t& y);

}  // namespace pipeline
