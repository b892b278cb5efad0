#include "api/vector_list.h"

#include "app/run_sequence.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "state/run_context.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"

namespace api {

std::vector<tavo_vector> vector_list(state::RunContext& ctx) {
  auto out = app::output_context(ctx);
  vector_out::RecordReader reader(out, "TAVO");
  const auto& o = ctx.options;
  const auto& e = ctx.drawnExtents;
  // The factors of the HP-GL/2 writer, in HP-GL units (1/40 mm) and single precision.
  const float f = vector_out::units_per_step(40.0f, o.stepsPerInch);
  const float fx = f * o.scaleX;
  const float fy = f * o.scaleY;
  const bool onePage = ctx.counters.plots == 1 || o.mergePlots;

  std::vector<tavo_vector> vectors;
  std::int32_t plot = 1;
  std::int32_t pen = 0;
  record::VectorRecord r;
  while (reader.next(r)) {
    namespace code = pipeline::code;
    if (r.code >= code::kPenBase && r.code <= code::kPenBase + 16) {
      pen = core::output_pen(o, r.code - code::kPenBase);
    } else if (r.code > code::kAddressBase + 1) {
      ++plot;
    } else if (r.code == code::kDraw || r.code == code::kMove) {
      const float x = vector_out::offset(r.x, e.xmin) * fx;
      const float y = vector_out::offset(r.y, e.ymin) * fy;
      vectors.push_back({.page = onePage ? 1 : plot,
                         .plot = plot,
                         .pen = pen,
                         .pen_down = r.code == code::kDraw ? 1 : 0,
                         .x = static_cast<double>(x) / 40.0,
                         .y = static_cast<double>(y) / 40.0});
    }
  }
  return vectors;
}

}  // namespace api
