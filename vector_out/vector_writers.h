// The vector writers: each reads the vector file front to back, translates it record by
// record and closes the output when it is done. What a writer reads is its OutputContext.
#pragma once

#include <cstdint>
#include <functional>

#include "vector_out/output_context.h"

namespace vector_out {

// What the preview does when a saved view cannot be written: its own message on the graphics
// screen. CCCC then abandons the file and returns.
using ScreenWriteError = std::function<void()>;

// PCI output of the records firstRecord to lastRecord, clipped to the window. fromScreen is
// true when the preview saves a view. Returns false only when a screen save was abandoned
// after a write error.
bool CCCC(OutputContext& ctx, bool fromScreen, const record::Extents& window, std::int32_t lastRecord,
          std::int32_t firstRecord, const ScreenWriteError& onScreenWriteError = {});
// PCI output of the whole plot.
void write_pci(OutputContext& ctx);
// CalComp 960 byte stream.
void CC960(OutputContext& ctx);
// MAP text.
void CCMAP(OutputContext& ctx);
// HP-GL on the smallest sheet that holds the drawing, or in frames of a roll.
void CCHPGL(OutputContext& ctx);
// HP-GL/2, sized by the drawing.
void CCHPG2(OutputContext& ctx);

}  // namespace vector_out
