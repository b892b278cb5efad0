// HP-GL/2 for a plotter that takes its plot size from the data: PS with the size of the
// drawing, its lower left corner at the plotter origin, one stream without separators.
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

void CCHPG2(OutputContext& ctx) {
  constexpr std::string_view kRoutine = "CCHP2";
  ByteSink sink(ctx.output, ctx.console, kRoutine);
  RecordReader reader(ctx, kRoutine);
  const auto& o = ctx.options;
  const auto& e = ctx.drawnExtents;
  const float f = units_per_step(40.0f, o.stepsPerInch);
  const float fx = f * o.scaleX;
  const float fy = f * o.scaleY;

  auto point = [&](std::string_view command, std::int32_t x, std::int32_t y) {
    sink.coordinates(command, x, y);
  };

  point("PS", core::nearest_steps(offset(e.xmax, e.xmin) * fx), core::nearest_steps(offset(e.ymax, e.ymin) * fy));
  const std::int32_t x0 = core::nearest_steps(offset(0, e.xmin) * fx);
  const std::int32_t y0 = core::nearest_steps(offset(0, e.ymin) * fy);
  point("PU", x0, y0);

  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      sink.write("SP").decimal(core::output_pen(o, r.code - record::code::kPenBase));
    } else if (r.code == record::code::kAddressBase + 1) {
      continue;
    } else if (r.code > record::code::kAddressBase + 1) {
      sink.write("PG;");
      point("PU", x0, y0);
    } else if (r.code == record::code::kDraw || r.code == record::code::kMove) {
      point(r.code == record::code::kDraw ? "PD" : "PU", core::nearest_steps(offset(r.x, e.xmin) * fx),
            core::nearest_steps(offset(r.y, e.ymin) * fy));
    }
  }
  sink.put(';');
  sink.close();
}

}  // namespace vector_out
