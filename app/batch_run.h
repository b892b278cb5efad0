// A /BATCH run: every input converted by a child process of this program, up to /JOBS= at
// once, each within /TIMEOUT= seconds, with a line per file (or one progress line on a
// terminal), a summary line, a log beside every output and a line per file in /MANIFEST=.
#pragma once

#include <span>
#include <string>

namespace app {

// Returns 0 when every file was converted or skipped, 1 otherwise.
int run_batch(std::span<const std::string> args);

}  // namespace app
