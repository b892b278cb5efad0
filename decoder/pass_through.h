// The direct pass-through command: plotter instructions, dash bypass and discarded data.
#pragma once


namespace state {
struct RunContext;
}

namespace decoder {

void PSTHRU(state::RunContext& ctx);

}  // namespace decoder
