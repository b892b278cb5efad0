/*
 * Turns replayed drawing calls into polylines, calling the sink's start only at a first draw, so
 * moves alone produce nothing. The path's own point and the last call's point are kept apart
 * because a stray record changes only the latter.
 */
#include "page_out/polylines.h"

#include "core/run_options.h"

namespace page_out {

PolylineDrawing::PolylineDrawing(const core::RunOptions& options, const layout::DrawingPage& geometry,
                                 PolylineSink& sink)
    : options_(options), g_(geometry), sink_(sink), ox_(geometry.x(0)), oy_(geometry.y(0)) {
  px_ = cx_ = ox_;
  py_ = cy_ = oy_;
  sink_.pen(1);
}

void PolylineDrawing::end() {
  if (open_) sink_.end();
  open_ = false;
}

void PolylineDrawing::pen(std::int32_t plotPen) {
  end();
  sink_.pen(core::output_pen(options_, plotPen));
  afterPen_ = true;
}

void PolylineDrawing::draw(std::int32_t stepX, std::int32_t stepY) {
  const double x = g_.x(stepX), y = g_.y(stepY);
  // Stray, pen, draw starts at the stray's point; pen, stray, draw starts at the old path point,
  // as stray clears afterPen_.
  if (afterPen_) px_ = cx_, py_ = cy_;
  if (!open_) sink_.start(px_, py_);
  open_ = true;
  sink_.to(x, y);
  px_ = x, py_ = y;
  afterPen_ = false;
  cx_ = x, cy_ = y;
}

void PolylineDrawing::move(std::int32_t stepX, std::int32_t stepY) {
  const double x = g_.x(stepX), y = g_.y(stepY);
  end();
  px_ = x, py_ = y;
  afterPen_ = false;
  cx_ = x, cy_ = y;
}

void PolylineDrawing::marker(render::Marker m) {
  if (!m.new_plot()) return;
  end();
  // afterPen_ can stay set, since both points are now the origin.
  px_ = cx_ = ox_, py_ = cy_ = oy_;
}

// A record of no known kind draws nothing; a draw after a later pen change starts at its point.
void PolylineDrawing::stray(std::int32_t stepX, std::int32_t stepY) {
  afterPen_ = false;
  cx_ = g_.x(stepX), cy_ = g_.y(stepY);
}

void walk_page(const render::Page& page, std::string_view routine, const core::RunOptions& options,
               const layout::DrawingPage& geometry, PolylineSink& sink) {
  PolylineDrawing drawing(options, geometry, sink);
  page.replay(drawing, routine);
  // A page that finishes on a draw still has its polyline open here.
  drawing.end();
}

}  // namespace page_out
