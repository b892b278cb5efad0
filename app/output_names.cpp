/*
 * Compares an output path with the plot file, then with the configuration file, and last claims it
 * in the batch folder if the environment names one. The first conflict ends the run through
 * core::fail.
 */
#include "app/output_names.h"

#include <cstdlib>

#include "app/options.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "platform/name_claims.h"
#include "platform/pending_name.h"
#include "state/run_context.h"

namespace app {
namespace {

std::string shown_path(const std::string& path) { return core::visible_form(UPCASE(path)); }

bool same_name(const std::string& a, const std::string& b) {
  // Either match is enough, so two paths with equal claim keys count as one name even when
  // same_file does not match them.
  return platform::same_file(a, b) || platform::claim_key(a) == platform::claim_key(b);
}

}  // namespace

std::string output_owner(const std::string& shownInput) { return "the output of " + shownInput; }
std::string input_owner(const std::string& shownInput) { return "the input " + shownInput; }

void check_output_name(state::RunContext& ctx, const std::string& path) {
  const auto& o = ctx.options;
  const auto name = shown_path(path);
  if (same_name(path, o.inputFilePath)) core::fail(ctx.console, "Output file " + name + " is the PCI plot file", "TAVO");
  if (!ctx.configurationPath.empty() && same_name(path, ctx.configurationPath)) {
    core::fail(ctx.console, "Output file " + name + " is the configuration file", "TAVO");
  }
  const char* claims = std::getenv(kBatchClaimsVariable);
  // An unset or empty variable means there is no batch to claim in.
  if (claims == nullptr || *claims == '\0') return;
  const auto input = core::visible_form(o.inputFileName);
  // A result means the name is taken, and its text completes the message, as in "is already the
  // manifest".
  if (const auto holder = platform::NameClaims(claims).claim(path, output_owner(input))) {
    core::fail(ctx.console, "Output file " + name + " of " + input + " is already " + *holder, "TAVO");
  }
}

void check_output_names(state::RunContext& ctx, const std::vector<std::string>& paths) {
  for (const auto& path : paths) check_output_name(ctx, path);
}

}  // namespace app
