#include "app/ink_check.h"

#include "app/run_sequence.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "vector_out/record_reader.h"

namespace app {

void check_ink(state::RunContext& ctx) {
  const auto out = output_context(ctx);
  vector_out::RecordReader reader(out, "TAVO");
  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code == record::code::kDraw) return;
  }
  ctx.console.new_line();
  core::fail(ctx.console, "Nothing drawn: every pen-down line of the plot is a gap of its dash pattern", "TAVO");
}

}  // namespace app
