// The vector writers: each reads the vector file once, front to back, and writes the output.
#pragma once

#include <cstdint>

#include "app/run_context.h"
#include "pipeline/transform_settings.h"

namespace vector_out {

// PCI output. fromScreen is true when the preview saves a view; the window and the record
// range say what to write.
void CCCC(app::RunContext& ctx, bool fromScreen, const pipeline::Extents& window, std::int32_t lastRecord,
          std::int32_t firstRecord);
void CC960(app::RunContext& ctx, std::int32_t records);
void CCMAP(app::RunContext& ctx, std::int32_t records);
void CCHPGL(app::RunContext& ctx, std::int32_t records);
void CCHPG2(app::RunContext& ctx, std::int32_t records);

}  // namespace vector_out
