// The screen preview: entering and leaving the graphics screen around the page-finding pass,
// and drawing one page with zoom until Esc.
#pragma once

#include "preview/screen_state.h"
#include "render/plot_device.h"

namespace preview {

// Graphics mode, palette, mouse probe; stops the run when no screen is available.
void enter_screen(ScreenContext& ctx);
// Back to the text console.
void leave_screen(ScreenContext& ctx);
// "Processing plot..." on the last text row while the page-finding pass looks for the next page.
void show_processing(ScreenContext& ctx);
// Clears the screen and shows one page, then runs the zoom loop until Esc; every redraw
// replays the page.
void CCVGA(ScreenContext& ctx, const render::Page& page);

}  // namespace preview
