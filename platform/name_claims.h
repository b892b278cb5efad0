// The names the runs of one batch write, claimed before any of them is given to a file: one
// small file a name in a folder the batch owns, made in one step (a hard link), so that of two
// runs that want one name only the first gets it and the second learns who has it.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The name as the claims compare it: the folder resolved (symbolic links followed), then the
// last component as given. The file itself need not exist.
std::string claim_key(const std::string& path);

class NameClaims {
 public:
  explicit NameClaims(std::string folder) : folder_(std::move(folder)) {}
  // Claims `path` for `owner` (a text that names who writes it). Returns nothing when the name
  // is this owner's now (also when it claimed it before), else the owner of the earlier claim.
  // A claim that cannot be made or read counts as the owner "unknown".
  std::optional<std::string> claim(const std::string& path, const std::string& owner) const;

 private:
  std::string folder_;
};

}  // namespace platform
