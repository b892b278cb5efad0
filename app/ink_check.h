// A plot that leaves no ink: every pen-down line of it is a gap of its dash pattern, so its
// drawn extent is not zero but no record draws. It ends the run as a plot of zero extent does,
// before any output is written: no format makes a blank or empty file of it to report.
#pragma once

namespace state {
struct RunContext;
}

namespace app {

// Stops the run (STOP [TAVO]) when no record of the vector file draws.
void check_ink(state::RunContext& ctx);

}  // namespace app
