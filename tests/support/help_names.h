// The switches and options that `tavo --help` names ("/FMT=", "/OPEN", "-f", "--format="): the
// list the manual page and the completions are checked against.
#pragma once

#include <set>
#include <string>

namespace support {

std::set<std::string> help_names();

}  // namespace support
