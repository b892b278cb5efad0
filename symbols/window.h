// The Window sub-command of EXTENDED CHARACTER: marks the current position as a window corner.
#pragma once


namespace state {
struct RunContext;
}

namespace symbols {

void WINDOW(state::RunContext& ctx);

}  // namespace symbols
