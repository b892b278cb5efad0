// The command dispatcher and the basic commands of the plot data.
#pragma once

#include <string_view>


namespace state {
struct RunContext;
}

namespace decoder {

// Reads one data message (RDBUFF) and decodes it, command by command.
void DATMSG(state::RunContext& ctx);
// Decodes the commands of the message already in the buffer, from its read index to its end.
void decode_message(state::RunContext& ctx);
void PNSLCT(state::RunContext& ctx);
void SRCHAD(state::RunContext& ctx);
void SCALNG(state::RunContext& ctx);
void ENDOFP(state::RunContext& ctx);


}  // namespace decoder
