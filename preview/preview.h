// The screen preview: entering and leaving the graphics screen around the render pass, and
// drawing one page with zoom until Esc.
#pragma once

#include "app/run_context.h"
#include "page_out/page_window.h"

namespace preview {

// Graphics mode, palette, mouse probe; stops the run when no screen is available.
void enter_screen(app::RunContext& ctx);
// Back to the text console.
void leave_screen(app::RunContext& ctx);
// "Processing plot..." on the last text row while the render pass looks for the next page.
void show_processing(app::RunContext& ctx);
// Clears the screen and shows one page, then runs the zoom loop until Esc.
void CCVGA(app::RunContext& ctx, const page_out::PageWindow& page);

}  // namespace preview
