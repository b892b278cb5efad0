// The program as the shell starts it: --version, a run of one file (to the console, quiet, or
// in a pipe), a /BATCH run of many files, or one file of a /BATCH run (its child).
#pragma once

#include <span>
#include <string>

namespace app {

// Returns the exit status.
int run_program(std::span<const std::string> args);

}  // namespace app
