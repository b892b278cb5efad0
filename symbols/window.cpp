// WINDOW records the corners, the type and the active flag; the clipping itself is done for
// every move by the transform.
#include "symbols/window.h"

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/text_fields.h"
#include "state/run_context.h"

namespace symbols {
namespace {

[[noreturn]] void refuse(state::RunContext& ctx, std::string_view message) {
  ctx.console.begin_errors();
  ctx.console.new_line();
  ctx.console.new_line(message);
  input::POSMSG(ctx, ctx.message.position(), "*");
  core::stop("WINDOW");
}

}  // namespace

// Each command records one corner, taken from the current pen position, so a full window needs two
// commands with a move between them.
void WINDOW(state::RunContext& ctx) {
  const bool listing = ctx.options.listOnly;
  auto& c = ctx.console;
  auto& w = ctx.window;
  if (listing) c.append(" - Window, ");
  const auto type = input::next_value(ctx, "WINDOW");
  if (type != 0 && type != 1) refuse(ctx, "EXTENDED CHARACTER - Window: Wrong window type");
  // Stored by both commands, so the type sent last holds for the whole window.
  w.inclusive = type == 0;

  const auto boundary = input::next_value(ctx, "WINDOW");
  const auto x = ctx.plot.currentX;
  const auto y = ctx.plot.currentY;
  if (boundary == 0) {
    w.xmin = x;
    w.ymin = y;
  } else if (boundary == 1) {
    w.xmax = x;
    w.ymax = y;
    // Only the maximum corner switches clipping on, so the minimum should be sent first. With
    // noWindow the corners are still recorded, but the flag is not set here.
    if (!ctx.options.noWindow) w.active = true;
  } else {
    refuse(ctx, "EXTENDED CHARACTER - Window: Wrong boundary code");
  }
  if (!listing) return;
  // Any other boundary code has already been refused, so what is not 0 is 1 here.
  c.append(boundary == 0 ? "minimum boundary: " : "maximum boundary: ");
  c.append(input::integer_field(x, 10) + input::integer_field(y, 10));
  c.new_line(w.inclusive ? "          (inclusive)" : "          (exclusive)");
}

}  // namespace symbols
