// Text over the viewer's picture: the screen font scaled up on a large window so that it stays
// readable, text cut to the width it has, and the list of keys that `?` and `h` show.
#pragma once

#include <string>
#include <string_view>

#include "preview/view_canvas.h"

namespace preview {

// The factor of the 8 x 16 font for a window of that size on a display of that many pixels per
// inch: 1 up to about 2000 x 1500 pixels at up to 191 dpi, 2 from there or from 192 dpi (one
// more for every further 96 dpi), at most 4.
int text_scale(int width, int height, int dotsPerInch = 96);
// The width of the text in pixels at that scale.
int text_width(std::string_view text, int scale);
// The text, or its head with "..." when it is wider than `width` pixels ("" when not even that
// fits).
std::string elided(std::string_view text, int width, int scale);
// Text on scaled character cells from the top left corner (no background).
void draw_text(Canvas& canvas, int column, int row, std::string_view text, std::uint32_t rgb, int scale);

// The key list over the middle of the picture.
void draw_key_help(Canvas& canvas, bool dark, int scale);

}  // namespace preview
