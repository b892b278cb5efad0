// The last stage of the pipeline: one transformed segment becomes records, cut into dashes
// when dash mode is on; and the DASHLINE command that defines the pattern.
#pragma once

#include <cstdint>

#include "app/run_context.h"

namespace pipeline {

void VECTR2(app::RunContext& ctx, std::int32_t mode, std::int32_t y2, std::int32_t x2, std::int32_t y1,
            std::int32_t x1);
void DSHLIN(app::RunContext& ctx);

}  // namespace pipeline
