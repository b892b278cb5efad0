
/*
 * Reads one DASHLINE command into ctx.dash, the state VECTR2 later cuts lines by. The first value
 * picks the action: 0 switches dashing on unless solid lines are forced, 1 switches it off, and a
 * larger one is the number of segments whose lengths follow. Defining a pattern leaves the switch
 * as it was.
 */
#include "pipeline/dash_line.h"

#include <cstdlib>
#include <string>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "state/run_context.h"

namespace pipeline {

namespace {

constexpr std::int32_t kMaxSegments = 16;
constexpr std::int64_t kMaxPatternLength = 32767;

[[noreturn]] void pattern_error(state::RunContext& ctx, std::string_view message) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(message);
  input::POSMSG(ctx, ctx.message.position(), "*");
  core::stop("DSHLIN");
}

}  // namespace

void DSHLIN(state::RunContext& ctx) {
  const bool listing = ctx.options.listOnly;
  if (listing) input::listing_line(ctx, "DASHLINE");
  const std::int32_t v = input::next_value(ctx, "DSHLIN");
  state::DashState& dash = ctx.dash;

  if (v == 0) {
    if (!ctx.options.solidLines) dash.enabled = true;
    if (listing) ctx.console.append(": Enabled");
    return;
  }
  if (v == 1) {
    dash.enabled = false;
    if (listing) ctx.console.append(": Disabled");
    return;
  }

  const std::int32_t n = v;
  if (n > kMaxSegments) pattern_error(ctx, "DASHLINE: Number of segments exceeds 16");
  if (listing) ctx.console.append(":" + std::to_string(n) + " segments");

  const std::int32_t multiplier = ctx.controller.stepMultiplier;
  // Lengths come in pairs, dx into the odd slot and dy into the even one. With n = 3, two pairs
  // fill slots 1 to 4, and the sums below leave slot 4 out.
  for (std::int32_t k = 1; k <= (n + 1) / 2; ++k) {
    std::int32_t dy = 0, dx = 0, ny = 0, nx = 0;
    input::RDDELT(ctx, dy, dx, ny, nx, "DSHLIN");
    dash.segments.at(static_cast<std::size_t>(2 * k - 1)) = core::saturate_steps(static_cast<std::int64_t>(dx) * multiplier);
    dash.segments.at(static_cast<std::size_t>(2 * k)) = core::saturate_steps(static_cast<std::int64_t>(dy) * multiplier);
  }

  std::int64_t total = 0;
  std::int64_t gaps = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int64_t s = dash.segments.at(static_cast<std::size_t>(j));
    total += std::llabs(s);
    // Positive segments are pen-up gaps, the part adaptive types stretch: 300 and -200 give total
    // 500, gaps 300.
    if (s > 0) gaps += s;
  }
  if (total > kMaxPatternLength) pattern_error(ctx, "DASHLINE: Segment sum exceeds 32767");
  dash.count = n;
  dash.patternLength = static_cast<std::int32_t>(total);
  dash.gapLength = static_cast<std::int32_t>(gaps);
}

}  // namespace pipeline
