// Zoom, mouse and screen save: the interaction loop after a page is drawn, the rubber-band
// selection, the two mouse cursors and the saved message line.
#pragma once

#include <cstdint>

#include "preview/screen_state.h"
#include "render/plot_device.h"

namespace preview {

enum class Answer { Leave, Redraw, PageView };

// The loop of mouse and keys on a drawn page: zoom in, back one view, page view, F1, Esc.
Answer MSUBR(ScreenContext& ctx, const render::Page& page);
// One rubber-band selection from the anchor; true when Esc asked to leave the page.
bool MWND(ScreenContext& ctx, int anchorColumn, int anchorRow, bool& cancelled);
// Draws the dotted rectangle from the anchor to the new corner after restoring the one to the
// previous corner; with erase, only restores.
void RBAND(ScreenContext& ctx, int c0, int r0, int c1, int r1, int q, int p, bool erase);
// The 4 : 3 corner for a mouse position, from the anchor.
struct Corner {
  int column = 0;
  int row = 0;
};
Corner band_corner(int c0, int r0, int c1, int r1);
// Arrow and question-mark mouse cursors.
void MCURS0(ScreenContext& ctx);
void MCURS1(ScreenContext& ctx);
// Saves and restores the message line (pixel rows 464 to 479).
void PIXSAV(ScreenContext& ctx);
void PIXRES(ScreenContext& ctx);
// Writes a message at column 0 of the last text row in the colour of colour map entry `entry`.
void show_message(ScreenContext& ctx, int entry, std::string_view text);
// The warning tone.
void warning_tone(ScreenContext& ctx);

}  // namespace preview
