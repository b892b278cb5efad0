// Listing lines: position, name and details of a decoded command.

#include "input/listing.h"

#include <cstdio>

#include "input/numbers.h"
#include "state/run_context.h"

namespace input {

void listing_line(state::RunContext& ctx, std::string_view name) {
  ctx.console.new_line(DEZHX8(ctx.message.position()));
  ctx.console.append("  ");
  ctx.console.append(name);
}

std::string right_aligned(std::int32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(value));
  return text;
}

}  // namespace input
