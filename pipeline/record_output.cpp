
/*
 * Appends records to the vector file, numbered from 1, and stops the run at a limit.
 */
#include "pipeline/record_output.h"

#include <limits>
#include <string>

#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "pipeline/record_limit.h"

namespace pipeline {

void write_record(state::RunContext& ctx, const record::VectorRecord& record, std::string_view routine) {
  if (ctx.options.listOnly) return;
  // Worked out anew for each record, as bytesRead can grow: with no fixed limit, 200 bytes allow
  // 1,000,000 + 200 * 10,000 = 3,000,000 records.
  const std::int64_t limit = record_limit(ctx.vectors.record_limit(), ctx.counters.bytesRead);
  if (ctx.counters.records >= limit) {
    core::fail(ctx.console, "Vector records exceed the limit of " + std::to_string(limit) + " (TAVO_MAX_RECORDS)",
              routine);
  }
  // Record numbers are 32-bit: a file that would need more cannot be written.
  if (ctx.counters.records == std::numeric_limits<std::int32_t>::max() ||
      !ctx.vectors.write(ctx.counters.records + 1, record, routine)) {
    // The routine the file reports is named first, the caller's only when that is empty.
    const auto failed = ctx.vectors.failed_routine();
    core::fail(ctx.console, "Write error temporary data file", failed.empty() ? routine : failed);
  }
  ++ctx.counters.records;
}

}  // namespace pipeline
