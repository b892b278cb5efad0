// The table of GNU-style options and their translation into switches.
#include "app/gnu_options.h"

#include <algorithm>

#include "core/console.h"

namespace app {
namespace {

// One row serves the lookup, the translation and the help text. An empty argument marks a flag,
// which is refused if it comes with a value. The help prints the rows in this order, and both
// lookups take the first match, so a name must not appear twice.
constexpr GnuOption kOptions[] = {
    {.shortName = 'f', .longName = "format", .argument = "FMT", .switchText = "/FMT"},
    {.shortName = 'o', .longName = "output", .argument = "FILE", .switchText = "/FILE"},
    {.shortName = 'q', .longName = "quiet", .argument = "", .switchText = "/QUIET"},
    {.shortName = '\0', .longName = "open", .argument = "", .switchText = "/OPEN"},
    {.shortName = '\0', .longName = "list", .argument = "", .switchText = "/LIST"},
    {.shortName = '\0', .longName = "auto", .argument = "", .switchText = "/AUTO"},
    {.shortName = '\0', .longName = "cfg", .argument = "SETTINGS", .switchText = "/CFG"},
    {.shortName = '\0', .longName = "batch", .argument = "", .switchText = "/BATCH"},
    {.shortName = '\0', .longName = "jobs", .argument = "N", .switchText = "/JOBS"},
    {.shortName = '\0', .longName = "dpi", .argument = "DPI", .switchText = "/DPI"},
    {.shortName = '\0', .longName = "paper", .argument = "PAPER", .switchText = "/PAPER"},
    {.shortName = '\0', .longName = "size", .argument = "N", .switchText = "/SIZE"},
    {.shortName = 'h', .longName = "help", .argument = "", .switchText = "/?"},
    {.shortName = 'V', .longName = "version", .argument = "", .switchText = "/VERSION"},
};

// The whole name must match, so "--form" does not find "--format". The pointer leads into the
// constant table and stays valid for the whole run.
const GnuOption* find_long(std::string_view name) {
  const auto it = std::find_if(std::begin(kOptions), std::end(kOptions),
                               [name](const GnuOption& o) { return o.longName == name; });
  return it == std::end(kOptions) ? nullptr : &*it;
}

const GnuOption* find_short(char name) {
  const auto it = std::find_if(std::begin(kOptions), std::end(kOptions),
                               [name](const GnuOption& o) { return o.shortName == name; });
  return it == std::end(kOptions) ? nullptr : &*it;
}

// "/FMT" with the value "PNG" becomes "/FMT=PNG", while a flag gives its switch text alone. The
// value is not checked here; that is left to whoever parses the switch.
std::string as_switch(const GnuOption& o, std::string_view value) {
  std::string text(o.switchText);
  if (!o.argument.empty()) text.append("=").append(value);
  return text;
}

}  // namespace

std::span<const GnuOption> gnu_options() { return kOptions; }

// Goes through the arguments once and stops at the first error, leaving in args only what was
// translated before it, so a caller has to test error first. Arguments without a leading dash,
// switches included, pass unchanged and keep their place.
GnuTranslation translate_gnu_options(std::span<const std::string> args) {
  GnuTranslation t;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "-" alone is standard input, a plot file name like any other.
    if (!options || arg.size() < 2 || arg[0] != '-') {
      t.args.push_back(arg);
      continue;
    }
    // Only the first "--" is dropped. A later one is passed on like any other argument, because
    // the test above then catches it.
    if (arg == "--") {
      options = false;
      continue;
    }
    const bool isLong = arg[1] == '-';
    // For "--cfg=1;22;3;F;F" the sign is at index 5, so the name is the 3 characters from index 2,
    // "cfg". A long option has its sign at index 2 or later, so the subtraction cannot wrap.
    const auto equals = arg.find('=');
    const GnuOption* o = isLong ? find_long(std::string_view(arg).substr(2, equals == std::string::npos
                                                                                ? std::string::npos
                                                                                : equals - 2))
                                : find_short(arg[1]);
    if (o == nullptr) {
      // Shows the option without its value: "--foo=3" is reported as "--foo" and "-xyz" as "-x".
      t.error = "Unknown option " + (isLong ? arg.substr(0, equals) : arg.substr(0, 2));
      return t;
    }
    const std::string shown = isLong ? "--" + std::string(o->longName) : std::string{'-', arg[1]};
    std::optional<std::string> value;
    // "--output=" gives an empty value, which still counts as given, so the next argument is not
    // taken in its place.
    if (isLong && equals != std::string::npos) value = arg.substr(equals + 1);
    if (!isLong && arg.size() > 2) value = arg.substr(2);
    // Short flags cannot be joined: "-qh" reads as -q with the value "h" and is refused.
    if (o->argument.empty()) {
      if (value) {
        t.error = "Option " + shown + " takes no value";
        return t;
      }
      t.args.push_back(as_switch(*o, ""));
      continue;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        t.error = "Option " + shown + " needs a value";
        return t;
      }
      // The next argument is the value whatever it looks like, even "--" or another option. Moving
      // i on keeps it from being translated a second time.
      value = args[++i];
    }
    t.args.push_back(as_switch(*o, *value));
  }
  return t;
}

void print_gnu_option_lines(core::Console& console) {
  console.new_line();
  console.new_line("       GNU-style options, each the same as its switch; -- ends them:");
  for (const auto& o : kOptions) {
    // Four blanks stand in for "-f, ", so the long names line up.
    std::string names = o.shortName != '\0' ? std::string{'-', o.shortName} + ", " : "    ";
    names.append("--").append(o.longName);
    if (!o.argument.empty()) names.append("=").append(o.argument);
    std::string line = "       " + names;
    // Pads to 32 characters: "--format=FMT" makes a line of 23 and gets 9 blanks. A longer line
    // still gets one, so that the switch never touches the name.
    line.append(line.size() < 32 ? 32 - line.size() : 1, ' ');
    line.append(o.switchText);
    if (!o.argument.empty()) line.append("=").append(o.argument);
    console.new_line(line);
  }
  console.new_line();
  console.new_line("       Exit status: 0 done, 1 the conversion failed, 2 usage error");
}

}  // namespace app
