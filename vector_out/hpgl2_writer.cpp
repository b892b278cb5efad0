// HP-GL/2 for a plotter that takes its plot size from the data: PS with the size of the
// drawing, its lower left corner at the plotter origin, one stream without separators.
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

constexpr std::string_view kRoutine = "CCHP2";

// Writes each record as it arrives. begin must run first: it gives the scale its drawing and fixes
// the start point that marker returns to.
class Hpgl2Device final : public render::PlotDevice {
 public:
  explicit Hpgl2Device(const render::OutputContext& out)
      : options_(out.options), sink_(out.output, out.console, kRoutine),
        scale_(units_per_step(40.0f, out.options.stepsPerInch), out.options) {}

  void begin(const render::Document& document) override {
    const auto& e = document.drawn;
    scale_.set_drawing(e);
    // With the lower left corner at the origin, the scaled upper right corner is also the plot
    // size.
    sink_.coordinates("PS", scale_.x(e.xmax), scale_.y(e.ymax));
    // The pen starts at the scaled plot origin, which need not be the sheet corner.
    x0_ = scale_.x(0);
    y0_ = scale_.y(0);
    sink_.coordinates("PU", x0_, y0_);
  }

  void pen(std::int32_t plotPen) override { sink_.write("SP").decimal(core::output_pen(options_, plotPen)); }

  void marker(render::Marker m) override {
    // A marker that starts no new plot writes nothing.
    if (!m.new_plot()) return;
    sink_.write("PG;");
    // After the page advance the pen goes back to the start point, so each plot begins from the
    // same place.
    sink_.coordinates("PU", x0_, y0_);
  }

  void draw(std::int32_t x, std::int32_t y) override { stroke("PD", x, y); }
  void move(std::int32_t x, std::int32_t y) override { stroke("PU", x, y); }

  void finish() override {
    // Ends the last command, as no further mnemonic follows to do so.
    sink_.put(';');
    sink_.close();
  }
  std::string_view routine() const override { return kRoutine; }

 private:
  void stroke(std::string_view command, std::int32_t x, std::int32_t y) {
    sink_.coordinates(command, scale_.x(x), scale_.y(y));
  }

  // Held by reference, so the run options must outlive the device.
  const core::RunOptions& options_;
  ByteSink sink_;
  OutputScale scale_;
  std::int32_t x0_ = 0, y0_ = 0;
};

}  // namespace

std::unique_ptr<render::PlotDevice> hpgl2_device(const render::DeviceRequest& request) {
  return std::make_unique<Hpgl2Device>(request.out);
}

}  // namespace vector_out
