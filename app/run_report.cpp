
/*
 * Prints the summary of a run to its console from the counters and extents held in the run
 * context. print_run_report decides which lines appear, while count_line, extent_lines and
 * millimetres lay out the numbers through format in fixed-width fields. The counters and extents
 * must be final by then, since they are only read here.
 */
#include "app/run_report.h"

#include <cstdio>

#include "state/run_context.h"

namespace app {
namespace {

std::string format(const char* fmt, auto... values) {
  // snprintf cuts the result at 63 characters, so only short numeric fields go through here and
  // the callers join longer text themselves.
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, values...);
  return buf;
}

// Counters wrap at 2^32 rather than overflow; beyond 2^31 they still read as positive counts.
std::string count_line(std::int32_t value, const char* text) {
  return format("%11u", static_cast<unsigned>(static_cast<std::uint32_t>(value))) + text;
}

void extent_lines(state::RunContext& ctx, const char* minLead, const char* maxLead, const record::Extents& e) {
  const auto spi = ctx.options.stepsPerInch;
  auto& c = ctx.console;
  c.new_line(std::string(minLead) + "Min. X " + millimetres(e.xmin, spi) + " mm  Y " + millimetres(e.ymin, spi) +
             " mm");
  c.new_line(std::string(maxLead) + "Max. X " + millimetres(e.xmax, spi) + " mm  Y " + millimetres(e.ymax, spi) +
             " mm");
}

}  // namespace

std::string millimetres(std::int32_t steps, std::int32_t stepsPerInch) {
  // Steps become inches, then millimetres: 2032 steps at 1016 per inch are 2 inches, printed as
  // 50.80.
  const float mm = static_cast<float>(steps) / static_cast<float>(stepsPerInch) * 25.4f;
  return format("%9.2f", static_cast<double>(mm));
}

void print_run_report(state::RunContext& ctx) {
  auto& c = ctx.console;
  const auto& o = ctx.options;
  c.new_line();
  c.new_line(count_line(ctx.counters.bytesRead, " bytes read"));
  c.new_line(count_line(ctx.message.messageCount, " data messages read"));
  c.new_line(count_line(ctx.counters.plots, " plot(s) in program"));
  // A file cut short, as an archive copy can be, is seen here.
  if (ctx.counters.plotOpen) c.warning("Plot file ends inside a plot, without END OF PLOT");
  if (o.listOnly) return;
  c.new_line(count_line(ctx.counters.vectors, " resulting vectors"));
  c.new_line();
  if (o.rotationGiven) c.new_line(format("%3d", o.extraRotation) + " degrees extra rotation");
  if (o.mirrorGiven) {
    c.new_line("Extra ");
    if (o.mirrorX) c.append("X");
    if (o.mirrorY) c.append("Y");
    c.append(" mirroring");
  }
  const auto& raw = ctx.rawExtents;
  const auto& drawn = ctx.drawnExtents;
  // Equal extents are printed once without a label; as soon as one edge differs, both sets appear,
  // the untransformed one first.
  if (raw.xmin == drawn.xmin && raw.ymin == drawn.ymin && raw.xmax == drawn.xmax && raw.ymax == drawn.ymax) {
    extent_lines(ctx, "", "", raw);
  } else {
    extent_lines(ctx, "Code:  ", "       ", raw);
    extent_lines(ctx, "Plot:  ", "       ", drawn);
  }
  c.new_line("Pens used: ");
  bool any = false;
  for (int pen = 1; pen <= 16; ++pen) {
    // The pen number itself is the index, so pensUsed needs at least 17 entries and entry 0 is not
    // reported.
    if (!ctx.counters.pensUsed[static_cast<std::size_t>(pen)]) continue;
    c.append(format("%3d", pen));
    any = true;
  }
  if (!any) c.append("(none)");
}

}  // namespace app
