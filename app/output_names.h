// The last check of the names a run's output takes, before any of them is given to a file:
// never the plot file, never the configuration file the run read, and in a /BATCH child never
// a name another file of the batch wrote or claimed, nor an input or the manifest of the batch.
#pragma once

#include <string>
#include <vector>

namespace state {
struct RunContext;
}

namespace app {

// Set by a /BATCH run for its children: the folder where the names of the batch are claimed
// (see platform::NameClaims).
constexpr const char* kBatchClaimsVariable = "TAVO_BATCH_CLAIMS";

// What a claim of the batch says of its holder: "the output of IN/A.PCI", "the input IN/B.PCI",
// "the manifest".
std::string output_owner(const std::string& shownInput);
std::string input_owner(const std::string& shownInput);
constexpr const char* kManifestOwner = "the manifest";

// Stops the run (STOP [TAVO]) with a line that names the file and both owners when `path` may
// not be written. Each name the output takes is checked when its file is opened (the
// configuration file is not known yet for the first) and again before the output is committed.
void check_output_name(state::RunContext& ctx, const std::string& path);
void check_output_names(state::RunContext& ctx, const std::vector<std::string>& paths);

}  // namespace app
