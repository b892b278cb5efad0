// The page writers the render pass hands pages to, and the page fitting they share. Each
// writer takes its variant from the output format of the run.
#pragma once

#include <cstdint>
#include <string>

#include "app/run_context.h"
#include "page_out/page_window.h"

namespace page_out {

// One page of PostScript or EPS.
void CCPS(app::RunContext& ctx, bool eps, const PageWindow& page);
// PCL, PCL4, PCL5, PCL5+.
void CCPCL(app::RunContext& ctx, const PageWindow& page);
// ESCP9-, ESCP9, ESCP9+.
void CCESC9(app::RunContext& ctx, const PageWindow& page);
// ESCP24, ESCP24+.
void CCESC24(app::RunContext& ctx, const PageWindow& page);
// BJ300, BJ300+.
void CCBJ30(app::RunContext& ctx, const PageWindow& page);
// CalComp raster format, true to size.
void CCCCRF(app::RunContext& ctx, const PageWindow& page);

// Output units per plotter step for the page in a drawing area of height (along the plot's
// Y axis) by width (along X) output units; sx holds the X to Y resolution ratio on entry.
void SCALE(app::RunContext& ctx, float& sy, float& sx, const PageWindow& page, std::int32_t height,
           std::int32_t width, std::int16_t dpi);

// A real with three decimals, no blanks: 20.000, 317.125, -4.500.
std::string F93STR(float v);

// Empties the output buffer at the end of a page so that a failed write is reported by the
// writer of that page.
void end_page(app::RunContext& ctx, const char* routine);

// paperSize names this paper.
bool paper_is(const app::RunOptions& options, const char* name);

}  // namespace page_out
