// The drawing routine of the PNG pictures: a page's polylines stroked by cairo in the pen
// colours and widths with round caps and joins, anti-aliased, on a white picture; and the
// small owners of cairo's objects. Anti-aliased stroking is the slow part, so the picture is
// cut into bands of rows that threads draw at once, each from the same polylines.
#pragma once

#include <cairo.h>

#include <memory>
#include <string_view>

#include "layout/drawing_page.h"
#include "render/output_context.h"
#include "render/plot_device.h"

namespace core {
class Console;
}

namespace page_out {

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceFree>;
using Cairo = std::unique_ptr<cairo_t, CairoFree>;

// cairo's stream callback into an output file (the closure); a failed write is kept by the
// file and returned to cairo as a write error, never thrown through it.
cairo_status_t write_to_output(void* closure, const unsigned char* data, unsigned int length);

// Draws the page on `image` (an RGB24 image surface of the whole page), which is painted white
// first; the page's points are scaled to the picture's pixels.
void draw_picture(const render::Page& page, std::string_view routine, const render::OutputContext& out,
                  const layout::DrawingPage& geometry, cairo_surface_t* image);

// Ends the run with a clear message when cairo reports a fault that is not a write error.
void check_cairo(core::Console& console, cairo_status_t status, std::string_view routine);

}  // namespace page_out
