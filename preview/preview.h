// The screen preview: entering and leaving the graphics screen around the render pass, and
// drawing one page with zoom until Esc.
#pragma once

#include "page_out/page_window.h"
#include "page_out/page_writer.h"
#include "preview/screen_state.h"

namespace preview {

// Graphics mode, palette, mouse probe; stops the run when no screen is available.
void enter_screen(ScreenContext& ctx);
// Back to the text console.
void leave_screen(ScreenContext& ctx);
// "Processing plot..." on the last text row while the render pass looks for the next page.
void show_processing(ScreenContext& ctx);
// Clears the screen and shows one page, then runs the zoom loop until Esc.
void CCVGA(ScreenContext& ctx, const page_out::PageWindow& page);

// The render pass's writer for the screen formats.
std::unique_ptr<page_out::PageWriter> screen_pages(vector_out::OutputContext& ctx);

}  // namespace preview
