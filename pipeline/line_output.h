// The last stage of the pipeline: one transformed segment becomes records, cut into dashes
// when dash mode is on.
#pragma once

#include <cstdint>

#include "pipeline/dash_line.h"

namespace state {
struct RunContext;
}

namespace pipeline {

// Segment (x1, y1)-(x2, y2) in transformed plotter steps; mode 2 = pen down, 3 = pen up.
void VECTR2(state::RunContext& ctx, std::int32_t mode, std::int32_t y2, std::int32_t x2, std::int32_t y1,
            std::int32_t x1);

}  // namespace pipeline
