// MAP text: one command per CR LF line, coordinates in hundredths of a millimetre, D1 to draw
// and D2 to move, P for a tool change, M codes for start, plot break and end. Four pens; a
// pen mapped to 0 draws nothing.
#include <string_view>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "state/transform_settings.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"
#include "vector_out/vector_writers.h"

namespace vector_out {

void CCMAP(OutputContext& ctx) {
  constexpr std::string_view kRoutine = "CCMAP";
  constexpr std::string_view kLineEnd = "\r\n";
  ByteSink sink(ctx.output, ctx.console, kRoutine);
  RecordReader reader(ctx, kRoutine);
  const auto& o = ctx.options;
  const auto& e = ctx.drawnExtents;
  const float fm = units_per_step(100.0f, o.stepsPerInch);
  const float fx = fm * o.scaleX;
  const float fy = fm * o.scaleY;

  auto point = [&](std::int32_t x, std::int32_t y, std::string_view tool) {
    sink.put('X').decimal(x).put('Y').decimal(y).write(tool).write(kLineEnd);
  };

  sink.write("M37").write(kLineEnd);
  const std::int32_t x0 = core::nearest_steps(offset(0, e.xmin) * fx);
  const std::int32_t y0 = core::nearest_steps(offset(0, e.ymin) * fy);
  point(x0, y0, "D2");

  // Records before the first pen selection are drawn as with a pen selected.
  std::int32_t pen = 1;
  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      pen = core::output_pen(o, r.code - record::code::kPenBase, 4);
      if (pen > 0) sink.put('P').decimal(pen).write(kLineEnd);
    } else if (r.code == record::code::kAddressBase + 1) {
      continue;
    } else if (r.code > record::code::kAddressBase + 1) {
      sink.write("M0").write(kLineEnd);
      point(x0, y0, "D2");
    } else if (pen > 0 && (r.code == record::code::kDraw || r.code == record::code::kMove)) {
      point(core::nearest_steps(offset(r.x, e.xmin) * fx), core::nearest_steps(offset(r.y, e.ymin) * fy),
            r.code == record::code::kDraw ? "D1" : "D2");
    }
  }
  sink.write("M2").write(kLineEnd);
  sink.close();
}

}  // namespace vector_out
