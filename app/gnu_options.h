// GNU-style options beside the switches: one table gives each option its switch, and the same
// table prints the option lines of --help. The options become switches before anything else
// reads the command line, so the two spellings cannot drift apart.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class Console;
}

namespace app {

struct GnuOption {
  char shortName = '\0';         // -f; '\0' when the option has only its long name
  std::string_view longName;     // --format
  std::string_view argument;     // the value's name in the help text; "" for a flag
  std::string_view switchText;   // the switch it stands for; a value follows after "="
};

std::span<const GnuOption> gnu_options();

// The arguments with every option replaced by its switch. "--" ends the options: what follows
// is a plot file name, however it starts. `error` names the first argument that is no option
// of the table, or an option without its value.
struct GnuTranslation {
  std::vector<std::string> args;
  std::optional<std::string> error;  // "Unknown option -x", "Option --format needs a value"
};
GnuTranslation translate_gnu_options(std::span<const std::string> args);

// The hint printed after a usage error.
inline constexpr std::string_view kUsageHint = "Try tavo --help for the options and switches";

// The option lines of --help, one per table row.
void print_gnu_option_lines(core::Console& console);

}  // namespace app
