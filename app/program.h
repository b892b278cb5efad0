// The program as the shell starts it: --version, a run of one file (to the console, quiet, or
// in a pipe), a /BATCH run of many files, or one file of a /BATCH run (its child).
#pragma once

#include <span>
#include <string>

namespace app {

// The exit status of a run that /SALVAGE let end with the plots before the damage.
constexpr int kPartialStatus = 3;

// Returns the exit status.
int run_program(std::span<const std::string> args);

}  // namespace app
