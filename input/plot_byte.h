// Reading the plot file one byte at a time while keeping the bytes-read counter, which is
// the file offset of the next byte.
#pragma once

#include <cstdint>

#include "state/run_context.h"

namespace input {

// The next byte of the plot file, or -1 at its end (the counter then stays). The counter
// wraps at 2^32 bytes instead of overflowing: positions are shown as 8 hex digits anyway.
inline int read_plot_byte(state::RunContext& ctx) {
  const int byte = ctx.plotFile.get();
  if (byte >= 0) {
    ctx.counters.bytesRead = static_cast<std::int32_t>(static_cast<std::uint32_t>(ctx.counters.bytesRead) + 1u);
  }
  return byte;
}

}  // namespace input
