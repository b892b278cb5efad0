// The vector writers: each reads the vector file front to back, translates it record by
// record and closes the output when it is done.
#pragma once

#include <cstdint>
#include <functional>

#include "app/run_context.h"
#include "pipeline/transform_settings.h"

namespace vector_out {

// What the preview does when a saved view cannot be written: its own message on the graphics
// screen. CCCC then abandons the file and returns.
using ScreenWriteError = std::function<void()>;

// PCI output of the records firstRecord to lastRecord, clipped to the window. fromScreen is
// true when the preview saves a view. Returns false only when a screen save was abandoned
// after a write error.
bool CCCC(app::RunContext& ctx, bool fromScreen, const pipeline::Extents& window, std::int32_t lastRecord,
          std::int32_t firstRecord, const ScreenWriteError& onScreenWriteError = {});
// CalComp 960 byte stream.
void CC960(app::RunContext& ctx, std::int32_t records);
// MAP text.
void CCMAP(app::RunContext& ctx, std::int32_t records);
// HP-GL on the smallest sheet that holds the drawing, or in frames of a roll.
void CCHPGL(app::RunContext& ctx, std::int32_t records);
// HP-GL/2, sized by the drawing.
void CCHPG2(app::RunContext& ctx, std::int32_t records);

}  // namespace vector_out
