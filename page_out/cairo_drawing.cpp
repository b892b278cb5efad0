#include "page_out/cairo_drawing.h"

#include <span>
#include <string>

#include "core/fatal_stop.h"
#include "platform/files.h"

namespace page_out {

namespace {

class CairoPolylines final : public PolylineSink {
 public:
  CairoPolylines(cairo_t* cr, const core::RunOptions& options) : cr_(cr), options_(options) {}

  void pen(std::int32_t outputPen) override {
    if (outputPen == pen_) return;
    pen_ = outputPen;
    const Rgb c = pen_colour(outputPen);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_set_line_width(cr_, pen_width(options_, outputPen));
  }
  void start(double x, double y) override { cairo_move_to(cr_, x, y); }
  void to(double x, double y) override { cairo_line_to(cr_, x, y); }
  // One stroke a polyline: cairo strokes many small paths faster than one long one.
  void end() override { cairo_stroke(cr_); }

 private:
  cairo_t* cr_;
  const core::RunOptions& options_;
  std::int32_t pen_ = -1;
};

}  // namespace

cairo_status_t write_to_output(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = *static_cast<platform::OutputFile*>(closure);
  out.write(std::span<const std::uint8_t>(data, length));
  return out.ok() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void draw_page(vector_out::OutputContext& ctx, std::string_view routine, const PageWindow& page,
               const DrawingPage& geometry, cairo_t* cr) {
  cairo_save(cr);
  // Page points with y upwards, as the drawing's geometry has them.
  cairo_translate(cr, 0.0, geometry.height);
  cairo_scale(cr, 1.0, -1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  CairoPolylines polylines(cr, ctx.options);
  walk_page(ctx, routine, page, geometry, polylines);
  cairo_restore(cr);
  check_cairo(ctx, cairo_status(cr), routine);
}

void check_cairo(vector_out::OutputContext& ctx, cairo_status_t status, std::string_view routine) {
  if (status == CAIRO_STATUS_SUCCESS || status == CAIRO_STATUS_WRITE_ERROR) return;
  core::fail(ctx.console, std::string("Drawing error: ") + cairo_status_to_string(status), routine);
}

}  // namespace page_out
