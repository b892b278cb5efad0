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
#include "state/transform_settings.h"
#include "vector_out/byte_sink.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"
#include "vector_out/vector_writers.h"

namespace vector_out {
namespace {

constexpr std::uint8_t kStart = 0x06;
constexpr std::uint8_t kPenUp = 0x00;
constexpr std::uint8_t kPenDown = 0x01;
constexpr std::uint8_t kSelectPen = 0x02;
constexpr std::uint8_t kPenBase = 0x6F;
constexpr std::uint8_t kEndOfPlot = 0x0F;
constexpr std::uint8_t kMove = 0x40;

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
  const std::uint8_t piece[5] = {kMove, static_cast<std::uint8_t>(px >> 8), static_cast<std::uint8_t>(px & 0xFF),
                                 static_cast<std::uint8_t>(py >> 8), static_cast<std::uint8_t>(py & 0xFF)};
  for (std::int64_t i = 0; i < n; ++i) sink.write(piece);
}

void CC960(OutputContext& ctx) {
  constexpr std::string_view kRoutine = "CC960";
  ByteSink sink(ctx.output, ctx.console, kRoutine);
  RecordReader reader(ctx, kRoutine);
  const auto& o = ctx.options;
  const auto& e = ctx.drawnExtents;
  std::int32_t penState = kUnset;
  std::int32_t currentPen = 1;
  const std::int32_t carriageStep = core::nearest_steps(0.6f * static_cast<float>(o.stepsPerInch));

  const std::int32_t x0 = core::nearest_steps(offset(0, e.xmin) * o.scaleX);
  const std::int32_t y0 = core::nearest_steps(offset(0, e.ymin) * o.scaleY);
  std::int32_t px = x0;
  std::int32_t py = y0;

  sink.put(kStart);
  DEL960(sink, y0, x0);

  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code == record::code::kDraw || r.code == record::code::kMove) {
      if (r.code != penState) {
        sink.put(r.code == record::code::kDraw ? kPenDown : kPenUp);
        penState = r.code;
      }
      const std::int32_t x = core::nearest_steps(offset(r.x, e.xmin) * o.scaleX);
      const std::int32_t y = core::nearest_steps(offset(r.y, e.ymin) * o.scaleY);
      DEL960(sink, std::int64_t{y} - py, std::int64_t{x} - px);
      px = x;
      py = y;
    } else if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      const std::int32_t m = std::max(core::output_pen(o, r.code - record::code::kPenBase), 1);
      if (penState != kUp) sink.put(kPenUp);
      const std::int32_t d = slot(currentPen) - slot(m);
      for (std::int32_t i = 0; i < std::abs(d); ++i) DEL960(sink, d > 0 ? carriageStep : -carriageStep, 0);
      sink.put(kSelectPen).put(static_cast<std::uint8_t>(kPenBase + m));
      currentPen = m;
      // Only a pen that was drawing goes down again; before the first move it stays up.
      if (penState == kDown) sink.put(kPenDown);
    } else if (r.code == record::code::kAddressBase + 1) {
      penState = kUnset;
    } else if (r.code > record::code::kAddressBase + 1 && r.code < record::code::kEndOfPlot) {
      sink.put(kEndOfPlot).put(kStart);
      DEL960(sink, y0, x0);
      px = x0;
      py = y0;
      penState = kUnset;
    } else if (r.code >= record::code::kEndOfPlot) {
      sink.put(kEndOfPlot);
    }
  }
  sink.close();
}

}  // namespace vector_out
