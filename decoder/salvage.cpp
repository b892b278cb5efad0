// Keeping the whole plots of a damaged plot file: where a decoding stop would end the run,
// the run goes back to the last END OF PLOT before it and goes on with what it had then.
//
// The plots after the damage are not looked for. A resumed decode at the next search address
// would draw them with the controller settings (radix, step multiplier, buffer size, user
// symbols, response strings) that the damaged bytes may have changed, and could give a
// drawing that looks whole and is wrong; the output holds plots 1 to K and nothing else.

#include "decoder/salvage.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "pipeline/record_limit.h"
#include "state/run_context.h"

namespace decoder {
namespace {

// A stop the plot file caused, not a limit of the run.
bool is_damage(const core::FatalStop& stop) {
  const auto& m = stop.message();
  return !m.starts_with(pipeline::kRecordLimitMessage) && !m.starts_with(pipeline::kScratchWriteMessage);
}

void keep_whole_plots(state::RunContext& ctx, const core::FatalStop& stop) {
  const auto& end = *ctx.lastPlotEnd;
  const auto bytesRead = ctx.counters.bytesRead;
  // The diagnostic's position where it showed one; a stop at the end of the file has none.
  const std::int64_t position =
      ctx.message.shownPosition >= 0 ? ctx.message.shownPosition : std::int64_t{static_cast<std::uint32_t>(bytesRead)};
  ctx.counters = end.counters;
  ctx.counters.bytesRead = bytesRead;
  ctx.rawExtents = end.rawExtents;
  ctx.drawnExtents = end.drawnExtents;
  // The texts of symbol strings after the last whole plot go with their records.
  if (ctx.labels.size() > end.labels) ctx.labels.resize(end.labels);
  ctx.plotFile.close();

  state::Damage d{.position = position,
                  .stopLine = stop.stop_line(),
                  // Plots are counted at their search addresses; a drawing without one is one plot.
                  .plotsKept = std::max(end.counters.plots, 1),
                  .line = {}};
  d.line = "Plot file damaged at byte " + std::to_string(d.position) + " (" + d.stopLine + "): output holds plots 1 to " +
           std::to_string(static_cast<std::uint32_t>(d.plotsKept));
  // The stop's message went to the error stream, and the damage line follows it there; the
  // report of the run goes on as always.
  ctx.console.warning(d.line);
  ctx.console.end_errors();
  ctx.damage = std::move(d);
}

}  // namespace

void scan_or_salvage(state::RunContext& ctx) {
  if (!ctx.options.salvage) return scan_plot_file(ctx);
  try {
    scan_plot_file(ctx);
  } catch (const core::FatalStop& stop) {
    if (!ctx.lastPlotEnd || !is_damage(stop)) throw;
    keep_whole_plots(ctx, stop);
  }
}

}  // namespace decoder
