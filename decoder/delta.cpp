// The delta command: the position moves by (dx, dy) and the movement goes to the pipeline.

#include "decoder/delta.h"

#include <cstdint>

#include "input/listing.h"
#include "input/numbers.h"
#include "pipeline/transform.h"
#include "state/run_context.h"

namespace decoder {
namespace {

// Two's complement sum: the position is plain 32-bit arithmetic and wraps far away instead of
// overflowing.
std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

void DELTA(state::RunContext& ctx, std::int32_t v) {
  const bool listing = ctx.options.listOnly;
  if (listing) input::listing_line(ctx, "DELTA");
  const input::DeltaDigits d = input::DELTAS(ctx, v);
  auto& plot = ctx.plot;
  const std::int32_t dx = input::read_radix_number(ctx, d.nx, "DELTA");
  plot.currentX = wrapping_add(plot.currentX, dx);
  const std::int32_t dy = input::read_radix_number(ctx, d.ny, "DELTA");
  plot.currentY = wrapping_add(plot.currentY, dy);
  if (listing) {
    ctx.console.append(": X" + input::right_aligned(d.nx, 2) + " Y" + input::right_aligned(d.ny, 2) + ", DX=" +
                       input::right_aligned(dx, 5) + " DY=" + input::right_aligned(dy, 5) + "  (X=" +
                       input::right_aligned(plot.currentX, 10) + " Y=" + input::right_aligned(plot.currentY, 10) + ")");
  }
  pipeline::VECTOR(ctx, plot.penDown ? 2 : 3, plot.currentY, plot.currentX);
}

}  // namespace decoder
