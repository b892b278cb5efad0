// The largest page, and the farthest point of a drawing on it, that each page format can say,
// and the check its device makes before it writes a page: a page beyond it stops the run with
// a message that names the size and the limit, rather than a number that wraps or that no
// reader takes.
#pragma once

#include <string_view>

#include "layout/drawing_page.h"
#include "page_out/drawing_pens.h"
#include "render/output_context.h"
#include "render/page_window.h"

namespace page_out {

// PostScript and EPS at /PAPER=FIT: ghostscript takes a /PageSize of at most 524,291 points,
// and at most 2^23 device pixels a side (150,994 points at the 4000 dpi of its bbox device,
// 251,658 at 2400 dpi). 150,000 points (52.9 m) it takes at every resolution up to 4000 dpi,
// and no roll plot is longer (CCRF stops at 50 m).
inline constexpr double kLargestPostScriptPoints = 150000.0;
// PDF and SVG: coordinates in whole 1/100 mm within 2^30, so that the difference of any two
// fits 32 bits (some 10.7 km).
inline constexpr double kLargestDrawingPoints = static_cast<double>(1 << 30) / kUnitsPerPoint;

// Stops the run in the name of `routine` when the page `g`, or the drawing of `page` on it,
// reaches beyond `largest` points from the page's origin.
void check_page_fits(const render::OutputContext& out, std::string_view routine, std::string_view format,
                     const render::PageWindow& page, const layout::DrawingPage& g, double largest);

}  // namespace page_out
