// A page of the drawing formats as polylines in page points: the drawing calls of the page's
// replay turned into polylines with the geometry of the PostScript page body.
#pragma once

#include <cstdint>
#include <string_view>

#include "layout/drawing_page.h"
#include "render/plot_device.h"

namespace core {
struct RunOptions;
}

namespace page_out {

// What the polylines are handed to, each in one pen.
class PolylineSink {
 public:
  virtual ~PolylineSink() = default;
  // The pen of the following polylines (an output pen, 0 to 9).
  virtual void pen(std::int32_t outputPen) = 0;
  virtual void start(double x, double y) = 0;
  virtual void to(double x, double y) = 0;
  virtual void end() = 0;
  // The text of a symbol string, just before the polylines that draw it; most sinks draw only.
  virtual void label(const record::Label& /*label*/) {}
};

// A pen change and a move end the polyline, a draw after a pen change starts at the last
// point of any call, the end of a plot goes back to the origin. The first pen is output
// pen 1 (black) until the page selects one.
class PolylineDrawing final : public render::Drawing {
 public:
  PolylineDrawing(const core::RunOptions& options, const layout::DrawingPage& geometry, PolylineSink& sink);
  void pen(std::int32_t plotPen) override;
  void move(std::int32_t x, std::int32_t y) override;
  void draw(std::int32_t x, std::int32_t y) override;
  void marker(render::Marker m) override;
  void stray(std::int32_t x, std::int32_t y) override;
  void label(const record::Label& l) override { sink_.label(l); }
  // Ends the polyline under way after the page's last call.
  void end();

 private:
  const core::RunOptions& options_;
  const layout::DrawingPage& g_;
  PolylineSink& sink_;
  double ox_, oy_;  // the origin of the plot, where the end of a plot returns to
  double px_, py_;  // the current point of the path
  double cx_, cy_;  // the last point of any call, where a draw after a pen change starts
  bool open_ = false;
  bool afterPen_ = false;
};

// The page's polylines into `sink`; a record that cannot be read stops the run in the name of
// `routine`.
void walk_page(const render::Page& page, std::string_view routine, const core::RunOptions& options,
               const layout::DrawingPage& geometry, PolylineSink& sink);

}  // namespace page_out
