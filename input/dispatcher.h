// The command dispatcher and the basic commands of the plot data.
#pragma once

#include <string_view>

#include "app/run_context.h"

namespace input {

// Reads one data message (RDBUFF) and decodes it, command by command.
void DATMSG(app::RunContext& ctx);
// Decodes the commands of the message already in the buffer, from its read index to its end.
void decode_message(app::RunContext& ctx);
void PNSLCT(app::RunContext& ctx);
void SRCHAD(app::RunContext& ctx);
void SCALNG(app::RunContext& ctx);
void ENDOFP(app::RunContext& ctx);

// A listing line for the command whose character was read last: its 8-digit position, two
// blanks and the name, on a new console line.
void listing_line(app::RunContext& ctx, std::string_view name);

}  // namespace input
