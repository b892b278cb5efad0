// /SALVAGE: the input pass of a damaged plot file keeps the plots that ended before the damage.
#pragma once

namespace state {
struct RunContext;
}

namespace decoder {

// The input pass (scan_plot_file). With /SALVAGE, a decoding stop after at least one END OF
// PLOT does not end the run: the records, counters and extents go back to that END OF PLOT,
// the console says where the file is damaged and which plots the output holds, and
// ctx.damage tells the rest of the run. Stops of the run's own limits (the record limit, the
// scratch file) and a stop before any plot ended still end the run.
void scan_or_salvage(state::RunContext& ctx);

}  // namespace decoder
