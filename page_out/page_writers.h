// The page writers the render pass hands pages to, and the page fitting they share. Each
// writer takes its variant from the output format of the run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "page_out/page_window.h"
#include "page_out/page_writer.h"
#include "vector_out/output_context.h"

namespace core {
struct RunOptions;
}

namespace page_out {

// One page of PostScript or EPS.
void CCPS(vector_out::OutputContext& ctx, bool eps, const PageWindow& page);
// PCL, PCL4, PCL5, PCL5+.
void CCPCL(vector_out::OutputContext& ctx, const PageWindow& page);
// ESCP9-, ESCP9, ESCP9+.
void CCESC9(vector_out::OutputContext& ctx, const PageWindow& page);
// ESCP24, ESCP24+.
void CCESC24(vector_out::OutputContext& ctx, const PageWindow& page);
// BJ300, BJ300+.
void CCBJ30(vector_out::OutputContext& ctx, const PageWindow& page);
// CalComp raster format, true to size.
void CCCCRF(vector_out::OutputContext& ctx, const PageWindow& page);

// The writers of the formats for one run.
std::unique_ptr<PageWriter> postscript_pages(vector_out::OutputContext& ctx);  // PS and EPS
std::unique_ptr<PageWriter> ccrf_pages(vector_out::OutputContext& ctx);
std::unique_ptr<PageWriter> pdf_pages(vector_out::OutputContext& ctx);
std::unique_ptr<PageWriter> svg_pages(vector_out::OutputContext& ctx);
std::unique_ptr<PageWriter> png_pages(vector_out::OutputContext& ctx);
inline constexpr PageWriterFactory pcl_pages = routine_pages<CCPCL>;
inline constexpr PageWriterFactory escp9_pages = routine_pages<CCESC9>;
inline constexpr PageWriterFactory escp24_pages = routine_pages<CCESC24>;
inline constexpr PageWriterFactory bj_pages = routine_pages<CCBJ30>;

// The PostScript page box in points for the paper (EPS always has the A4 box).
PageBox page_box(const core::RunOptions& options, bool eps);

// Output units per plotter step for the page in a drawing area of height (along the plot's
// Y axis) by width (along X) output units; sx holds the X to Y resolution ratio on entry.
void SCALE(vector_out::OutputContext& ctx, float& sy, float& sx, const PageWindow& page, std::int32_t height,
           std::int32_t width, std::int16_t dpi);

// A real with three decimals, no blanks: 20.000, 317.125, -4.500.
std::string F93STR(float v);

// Empties the output buffer at the end of a page so that a failed write is reported by the
// writer of that page.
void end_page(vector_out::OutputContext& ctx, const char* routine);

struct DrawingPage;
// "0 0 <width> <height>" of the page in whole points, rounded up.
std::string bounding_box(const DrawingPage& page);

// paperSize names this paper.
bool paper_is(const core::RunOptions& options, const char* name);

}  // namespace page_out
