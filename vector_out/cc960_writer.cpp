// CalComp 960 byte stream: single control bytes for start, pen up and down, pen selection and
// end of plot, and five-byte relative moves. Coordinates stay in plotter steps (scaled by
// /SCALE only). The pen carriage holds four pens 0.6 inch apart in Y; a pen change moves it
// so that the new pen continues where the old one stopped.
#include "vector_out/cc960_writer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "render/output_context.h"
#include "vector_out/byte_sink.h"
#include "vector_out/devices.h"
#include "vector_out/units.h"

namespace vector_out {
namespace {

constexpr std::uint8_t kStart = 0x06;
constexpr std::uint8_t kPenUp = 0x00;
constexpr std::uint8_t kPenDown = 0x01;
constexpr std::uint8_t kSelectPen = 0x02;
constexpr std::uint8_t kPenNumberBase = 0x6F;
constexpr std::uint8_t kPlotEnd = 0x0F;
constexpr std::uint8_t kRelativeMove = 0x40;

constexpr std::string_view kRoutine = "CC960";
constexpr std::int32_t kUnset = 0;
constexpr std::int32_t kDown = 2;
constexpr std::int32_t kUp = 3;

// Carriage slot of a pen: 1 to 4.
std::int32_t slot(std::int32_t pen) {
  const std::int32_t r = pen % 4;
  return r == 0 ? 4 : r;
}

}  // namespace

std::int64_t move960_pieces(std::int64_t dy, std::int64_t dx) {
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  std::int64_t n = std::max(ax / 32768, ay / 32768) + 1;
  // A piece that rounds up to +32768 would not fit the 16-bit field: one piece more.
  auto fits = [&](std::int64_t d) { return core::nearest_steps(static_cast<double>(d) / static_cast<double>(n)) <= 32767; };
  if (!fits(dx) || !fits(dy)) ++n;
  return n;
}

void DEL960(ByteSink& sink, std::int64_t dy, std::int64_t dx) {
  RoutineScope scope(sink, "DEL960");
  const std::int64_t n = move960_pieces(dy, dx);
  const auto px = static_cast<std::uint16_t>(core::nearest_steps(static_cast<double>(dx) / static_cast<double>(n)));
  const auto py = static_cast<std::uint16_t>(core::nearest_steps(static_cast<double>(dy) / static_cast<double>(n)));
  const std::uint8_t piece[5] = {kRelativeMove, static_cast<std::uint8_t>(px >> 8), static_cast<std::uint8_t>(px & 0xFF),
                                 static_cast<std::uint8_t>(py >> 8), static_cast<std::uint8_t>(py & 0xFF)};
  for (std::int64_t i = 0; i < n; ++i) sink.write(piece);
}

namespace {

// Draws and moves become pen up or down and a move to the point; a pen change moves the
// carriage; a new plot starts again at the plot origin, the END OF PLOT marker ends the stream.
class Cc960Device final : public render::PlotDevice {
 public:
  explicit Cc960Device(const render::OutputContext& out)
      : options_(out.options), sink_(out.output, out.console, kRoutine),
        scale_(1.0f, out.options),
        carriageStep_(core::nearest_steps(0.6f * static_cast<float>(out.options.stepsPerInch))) {}

  void begin(const render::Document& document) override {
    scale_.set_drawing(document.drawn);
    x0_ = scale_.x(0);
    y0_ = scale_.y(0);
    start();
  }

  void draw(std::int32_t x, std::int32_t y) override { stroke(x, y, kDown); }
  void move(std::int32_t x, std::int32_t y) override { stroke(x, y, kUp); }

  void pen(std::int32_t plotPen) override {
    const std::int32_t m = std::max(core::output_pen(options_, plotPen), 1);
    if (penState_ != kUp) sink_.put(kPenUp);
    const std::int32_t d = slot(currentPen_) - slot(m);
    for (std::int32_t i = 0; i < std::abs(d); ++i) DEL960(sink_, d > 0 ? carriageStep_ : -carriageStep_, 0);
    sink_.put(kSelectPen).put(static_cast<std::uint8_t>(kPenNumberBase + m));
    currentPen_ = m;
    // Only a pen that was drawing goes down again; before the first move it stays up.
    if (penState_ == kDown) sink_.put(kPenDown);
  }

  void marker(render::Marker m) override {
    if (!m.new_plot()) {
      penState_ = kUnset;
      return;
    }
    sink_.put(kPlotEnd);
    if (m.end_of_plot()) return;
    start();
    penState_ = kUnset;
  }

  void finish() override { sink_.close(); }
  std::string_view routine() const override { return kRoutine; }

 private:
  void start() {
    sink_.put(kStart);
    DEL960(sink_, y0_, x0_);
    px_ = x0_;
    py_ = y0_;
  }

  void stroke(std::int32_t x, std::int32_t y, std::int32_t state) {
    if (state != penState_) {
      sink_.put(state == kDown ? kPenDown : kPenUp);
      penState_ = state;
    }
    const std::int32_t sx = scale_.x(x);
    const std::int32_t sy = scale_.y(y);
    DEL960(sink_, std::int64_t{sy} - py_, std::int64_t{sx} - px_);
    px_ = sx;
    py_ = sy;
  }

  const core::RunOptions& options_;
  ByteSink sink_;
  OutputScale scale_;  // plotter steps, scaled by /SCALE= only
  std::int32_t carriageStep_;
  std::int32_t x0_ = 0, y0_ = 0;
  std::int32_t px_ = 0, py_ = 0;
  std::int32_t penState_ = kUnset;
  std::int32_t currentPen_ = 1;
};

}  // namespace

std::unique_ptr<render::PlotDevice> cc960_device(const render::DeviceRequest& request) {
  return std::make_unique<Cc960Device>(request.out);
}

}  // namespace vector_out
