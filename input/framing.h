// Data message framing: reading one message into the message buffer, handing out its
// characters, and the position diagnostics every decoding routine prints.
#pragma once

#include <cstdint>
#include <string_view>


namespace state {
struct RunContext;
}

namespace input {

// Reads one data message; called right after the sync characters were consumed.
void RDBUFF(state::RunContext& ctx);
// The next character value (code minus bias). False when the message is used up (the
// read index still advances).
bool NXTCHR(state::RunContext& ctx, std::int32_t& value);
// "No more data in buffer" with the position lines; the caller stops in its own name.
void NOMORE(state::RunContext& ctx);
// "Position " + 8 hex digits + marker, then "Data message " + the message count.
void POSMSG(state::RunContext& ctx, std::int32_t position, std::string_view marker);

// NXTCHR for a parameter the command cannot do without: a message that ends here gives
// NOMORE and stops the run in the routine's name.
std::int32_t next_value(state::RunContext& ctx, std::string_view routine);

}  // namespace input
