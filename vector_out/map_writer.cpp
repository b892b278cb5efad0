// MAP text: one command per CR LF line, coordinates in hundredths of a millimetre, D1 to draw
// and D2 to move, P for a tool change, M codes for start, plot break and end. Four pens; a
// pen mapped to 0 draws nothing.
#include <string_view>

#include "core/console.h"
#include "core/run_options.h"
#include "render/output_context.h"
#include "vector_out/byte_sink.h"
#include "vector_out/devices.h"
#include "vector_out/number_text.h"
#include "vector_out/units.h"

namespace vector_out {
namespace {

constexpr std::string_view kRoutine = "CCMAP";
constexpr std::string_view kLineEnd = "\r\n";

class MapDevice final : public render::PlotDevice {
 public:
  explicit MapDevice(const render::OutputContext& out)
      : options_(out.options), sink_(out.output, out.console, kRoutine),
        scale_(units_per_step(100.0f, out.options.stepsPerInch), out.options) {}

  void begin(const render::Document& document) override {
    scale_.set_drawing(document.drawn);
    sink_.write("M37").write(kLineEnd);
    x0_ = scale_.x(0);
    y0_ = scale_.y(0);
    point(x0_, y0_, "D2");
  }

  void pen(std::int32_t plotPen) override {
    pen_ = core::output_pen(options_, plotPen, 4);
    if (pen_ > 0) sink_.put('P').decimal(pen_).write(kLineEnd);
  }

  void marker(render::Marker m) override {
    if (!m.new_plot()) return;
    sink_.write("M0").write(kLineEnd);
    point(x0_, y0_, "D2");
  }

  void draw(std::int32_t x, std::int32_t y) override { stroke(x, y, "D1"); }
  void move(std::int32_t x, std::int32_t y) override { stroke(x, y, "D2"); }

  void finish() override {
    sink_.write("M2").write(kLineEnd);
    sink_.close();
  }
  std::string_view routine() const override { return kRoutine; }

 private:
  void point(std::int32_t x, std::int32_t y, std::string_view tool) {
    sink_.put('X').decimal(x).put('Y').decimal(y).write(tool).write(kLineEnd);
  }

  void stroke(std::int32_t x, std::int32_t y, std::string_view tool) {
    if (pen_ > 0) point(scale_.x(x), scale_.y(y), tool);
  }

  const core::RunOptions& options_;
  ByteSink sink_;
  OutputScale scale_;
  std::int32_t x0_ = 0, y0_ = 0;
  // Records before the first pen selection are drawn as with a pen selected.
  std::int32_t pen_ = 1;
};

}  // namespace

std::unique_ptr<render::PlotDevice> map_device(const render::DeviceRequest& request) {
  return std::make_unique<MapDevice>(request.out);
}

}  // namespace vector_out
