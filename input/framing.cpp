#include "input/framing.h"

#include "app/fatal_stop.h"
#include "input/numbers.h"

namespace input {

void RDBUFF(app::RunContext& ctx) {
  // Placeholder until message framing lands: an empty message.
  ctx.message.length = 0;
  ctx.message.readIndex = 0;
  ctx.message.messageStart = ctx.counters.bytesRead;
  ++ctx.message.messageCount;
}

bool NXTCHR(app::RunContext& ctx, std::int32_t& value) {
  auto& m = ctx.message;
  ++m.readIndex;
  if (m.readIndex > m.length) return false;
  value = static_cast<std::int32_t>(m.characters[static_cast<std::size_t>(m.readIndex - 1)]) - ctx.controller.bias;
  return true;
}

void NOMORE(app::RunContext& ctx) {
  ctx.console.new_line();
  ctx.console.new_line("No more data in buffer");
  POSMSG(ctx, ctx.message.position(), "*");
}

void POSMSG(app::RunContext& ctx, std::int32_t position, std::string_view marker) {
  ctx.console.new_line("Position " + DEZHX8(position));
  ctx.console.append(marker);
  ctx.console.new_line("Data message " + std::to_string(ctx.message.messageCount));
}

std::int32_t next_value(app::RunContext& ctx, std::string_view routine) {
  std::int32_t v = 0;
  if (!NXTCHR(ctx, v)) {
    NOMORE(ctx);
    app::stop(routine);
  }
  return v;
}

}  // namespace input
