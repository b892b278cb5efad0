// libFuzzer target over the option parser (GNU-style options first become their switches) and
// the configuration reader. The input is split at NUL bytes: the first part is the
// configuration file, the second TAVOCL, every further part one command-line argument. Every
// input must end normally or with a FatalStop.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/config_file.h"
#include "app/gnu_options.h"
#include "app/options.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"

namespace {

std::vector<std::string> split_at_nul(std::string_view data) {
  std::vector<std::string> parts;
  for (;;) {
    const auto nul = data.find('\0');
    parts.emplace_back(data.substr(0, nul));
    if (nul == std::string_view::npos) return parts;
    data.remove_prefix(nul + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const auto parts = split_at_nul(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string& configuration = parts[0];
  const std::string tavocl = parts.size() > 1 ? parts[1] : std::string();
  const std::vector<std::string> args(parts.begin() + std::min<std::ptrdiff_t>(2, static_cast<std::ptrdiff_t>(parts.size())),
                                      parts.end());

  core::Console console(sink, false);
  state::RunContext ctx(console);
  const auto translated = app::translate_gnu_options(args);
  try {
    if (!translated.error) app::parse_options(ctx, translated.args, tavocl);
  } catch (const core::FatalStop&) {
  }
  try {
    std::istringstream in(configuration);
    app::read_configuration(ctx, in);
    app::echo_configuration(ctx);
  } catch (const core::FatalStop&) {
  }
  return 0;
}
