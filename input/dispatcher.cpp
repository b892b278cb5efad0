/*
 * Starts a command's listing line on the console and leaves it open for further text.
 */
#include "input/dispatcher.h"

#include "input/numbers.h"

namespace input {

void DATMSG(app::RunContext&) {}
void PNSLCT(app::RunContext&) {}
void SRCHAD(app::RunContext&) {}
void SCALNG(app::RunContext&) {}
void ENDOFP(app::RunContext&) {}

void listing_line(app::RunContext& ctx, std::string_view name) {
  // Must come first, because the appends continue the line opened here.
  ctx.console.new_line(DEZHX8(ctx.message.position()));
  ctx.console.append("  ");
  ctx.console.append(name);
}

}  // namespace input
