// The direct pass-through command: plotter instructions, dash bypass and discarded data.
#pragma once


namespace state {
struct RunContext;
}

namespace input {

void PSTHRU(state::RunContext& ctx);

}  // namespace input
