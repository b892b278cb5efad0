#include "tests/support/help_names.h"

#include <regex>
#include <sstream>

#include "tests/support/shell_command.h"

namespace support {

std::set<std::string> help_names() {
  const auto help = shell(quoted(TAVO_BINARY) + " --help");
  std::set<std::string> names;
  // A name starts the line or follows a blank, "[", "(" or ","; "1/10 mm" names nothing.
  static const std::regex name(R"((?:^|[\s\[(,])(/[A-Z]+=?|--?[A-Za-z][a-z]*=?))");
  std::istringstream lines(help.out);
  for (std::string line; std::getline(lines, line);) {
    for (std::sregex_iterator it(line.begin(), line.end(), name), end; it != end; ++it) names.insert((*it)[1]);
  }
  return names;
}

}  // namespace support
