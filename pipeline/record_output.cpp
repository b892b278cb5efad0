
#include "pipeline/record_output.h"

#include <limits>

#include "core/fatal_stop.h"
#include "state/run_context.h"

namespace pipeline {

void write_record(state::RunContext& ctx, const VectorRecord& record, std::string_view routine) {
  if (ctx.options.listOnly) return;
  // Record numbers are 32-bit: a file that would need more cannot be written.
  if (ctx.counters.records == std::numeric_limits<std::int32_t>::max() ||
      !ctx.vectors.write(ctx.counters.records + 1, record)) {
    core::fail(ctx.console, "Write error temporary data file", routine);
  }
  ++ctx.counters.records;
}

}  // namespace pipeline
