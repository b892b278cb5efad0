// The DASHLINE command: switches dash mode on or off, or defines the dash pattern.
#pragma once


namespace state {
struct RunContext;
}

namespace pipeline {

// Called by the dispatcher after the command character.
void DSHLIN(state::RunContext& ctx);

}  // namespace pipeline
