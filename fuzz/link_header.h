// The first two header bytes of every fuzz input: the link settings and the switches of the
// input pass that all targets read the same way. Each target gives the other bits its own
// meaning.
#pragma once

#include <cstdint>

#include "state/run_context.h"

namespace fuzz {

inline void apply_link_header(state::RunContext& ctx, const std::uint8_t* h) {
  ctx.protocol.syncCount = (h[0] & 1) ? 2 : 1;
  ctx.protocol.checksumOn = (h[0] & 2) != 0;
  ctx.protocol.xonXoffOrDirect = (h[0] & 4) == 0;
  ctx.options.failBuffer = (h[0] & 16) != 0;
  ctx.options.penUps = (h[0] & 64) != 0;
  ctx.options.noInit = (h[0] & 128) != 0;
  ctx.protocol.syncValue = static_cast<std::uint8_t>(h[1] & 0x7F);
  ctx.options.solidLines = (h[1] & 0x80) != 0;
}

}  // namespace fuzz
