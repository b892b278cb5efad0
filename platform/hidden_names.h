// What the files that take their name later share: hidden names beside the final name, the
// check of a final name before anything is written, the move that never replaces, and the
// lock under which a set of names is given.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Set by a /BATCH run for each child: the child's hidden names carry it, so that the batch
// can remove the hidden files of a child that was killed outright, and only those.
constexpr const char* kHiddenTagVariable = "TAVO_HIDDEN_TAG";

// The folder part of `path` with its final slash ("" for a name in the current folder).
std::string folder_of(const std::string& path);

// A new hidden name in `folder`: ".tavo-" (then the tag and "-" in a batch child) and ten
// random letters and digits.
std::string hidden_name(const std::string& folder);

// A letter-and-digit tag for kHiddenTagVariable.
std::string new_hidden_tag();

// Whether `path` may become an output. Without `replace` an existing name of any kind (a
// dangling symbolic link too) fails with EEXIST; with it a folder fails with EISDIR and a
// regular file that may not be written with EACCES. Returns 0 or the errno; `mode` gets the
// permissions of a regular file that would be replaced (0 otherwise).
int check_final_name(const std::string& path, bool replace, mode_t& mode);

// Moves `from` to `to`: over an existing `to` (a symbolic link is itself replaced, never
// followed) when `replace`, else only when `to` does not exist. Returns 0 or the errno.
int move_to_name(const std::string& from, const std::string& to, bool replace);

// Holds an exclusive lock on a folder while names are given in it, so that the sets of
// concurrent runs of the program are given one after the other. A folder that cannot be locked
// (some network file systems) is used without the lock.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform
