// The render pass: cuts the vector file into pages and hands each to the page, raster or
// screen writer of the format.
#pragma once

#include <cstdint>

#include "app/run_context.h"

namespace page_out {

void EXTRCT(app::RunContext& ctx, std::int32_t records);

}  // namespace page_out
