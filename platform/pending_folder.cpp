/*
 * Collects outputs under numbered names in a hidden folder and moves them to their final names on
 * request. The folder is made with the first file, and later files join it. A file's index in
 * files_ is also its name on disk, so entries are not erased singly: discard() drops them
 * together, and naming the last open file triggers it too. The slot ties the folder to the removal
 * done on a fatal signal and has to follow every change of the folder or its file count.
 */
#include "platform/pending_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/fatal_signals.h"
#include "platform/hidden_names.h"

namespace platform {
namespace {

constexpr int kAttempts = 100;

}  // namespace

// The exchanges leave the source with an empty folder name and slot -1, so its destructor finds
// nothing to remove.
PendingFolder::PendingFolder(PendingFolder&& other) noexcept
    : folder_(std::exchange(other.folder_, {})),
      parent_(std::exchange(other.parent_, {})),
      files_(std::exchange(other.files_, {})),
      slot_(std::exchange(other.slot_, -1)) {}

PendingFolder& PendingFolder::operator=(PendingFolder&& other) noexcept {
  if (this != &other) {
    discard();
    folder_ = std::exchange(other.folder_, {});
    parent_ = std::exchange(other.parent_, {});
    files_ = std::exchange(other.files_, {});
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

PendingFolder::~PendingFolder() { discard(); }

std::string PendingFolder::hidden_path(std::size_t index) const { return folder_ + std::to_string(index); }

int PendingFolder::create(const std::string& path, bool replace) {
  mode_t mode = 0;
  if (const int refused = check_final_name(path, replace, mode); refused != 0) {
    errno = refused;
    return -1;
  }
  const std::string parent = folder_of(path);
  if (folder_.empty()) {
    // No signal between making the folder and holding its removal could leave it behind.
    const FatalSignalsBlocked blocked;
    for (int attempt = 0; attempt < kAttempts && folder_.empty(); ++attempt) {
      const std::string hidden = hidden_name(parent);
      if (::mkdir(hidden.c_str(), 0700) != 0) {
        if (errno == EEXIST) continue;
        return -1;
      }
      const int held = hold_folder_removal(hidden.c_str());
      if (held == -1) {
        ::rmdir(hidden.c_str());
        errno = ENAMETOOLONG;
        return -1;
      }
      // Many conversions at once in one process may take every slot: theirs go unguarded.
      slot_ = held == kNoSlot ? -1 : held;
      folder_ = hidden + "/";
      parent_ = parent;
    }
    if (folder_.empty()) {
      errno = EEXIST;
      return -1;
    }
  } else if (parent != parent_) {
    // The hidden folder lies beside the first final name; one folder for all keeps each later
    // rename within it.
    errno = EXDEV;
    return -1;
  }
  const std::size_t index = files_.size();
  // Counted before the file exists: a signal in between removes a name that is not there yet.
  set_folder_files(slot_, static_cast<int>(index + 1));
  const int fd = ::open(hidden_path(index).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // No file was made, so the count goes back: a failed third file (index 2) leaves 2.
    set_folder_files(slot_, static_cast<int>(index));
    return -1;
  }
  // The mode given to open() is cut by the umask, so a replaced file's permissions are set
  // explicitly. New names keep the umask's result.
  if (mode != 0) ::fchmod(fd, mode);
  files_.push_back({.final = path, .replace = replace, .done = false});
  return fd;
}

int PendingFolder::commit(std::size_t index) {
  // An index past the end also gives 0, as after the last commit has emptied the list.
  if (index >= files_.size() || files_[index].done) return 0;
  auto& f = files_[index];
  const auto hidden = hidden_path(index);
  const int result = move_to_name(hidden, f.final, f.replace);
  if (result != 0) ::unlink(hidden.c_str());
  f.done = true;
  // This may empty files_, after which f is dangling and indexes start again at 0.
  remove_folder_if_done();
  return result;
}

// Makes no reservation: a name can still appear before the commit, which then reports it.
int PendingFolder::check_all() const {
  for (const auto& f : files_) {
    mode_t mode = 0;
    if (f.done) continue;
    if (const int refused = check_final_name(f.final, f.replace, mode); refused != 0) return refused;
  }
  return 0;
}

int PendingFolder::commit_all() {
  int result = 0;
  std::vector<std::size_t> given;
  // Stops at the first failure. If the second of three fails, the first is taken back unless it
  // was to replace, and the other two go with the folder. Names given earlier by commit() stay.
  for (std::size_t i = 0; i < files_.size() && result == 0; ++i) {
    if (files_[i].done) continue;
    result = move_to_name(hidden_path(i), files_[i].final, files_[i].replace);
    if (result == 0) {
      files_[i].done = true;
      if (!files_[i].replace) given.push_back(i);
    }
  }
  if (result != 0) {
    // All or none: a name this run made is taken back (a replaced file is gone already).
    for (const auto i : given) ::unlink(files_[i].final.c_str());
    discard();
    return result;
  }
  remove_folder_if_done();
  return 0;
}

void PendingFolder::remove_folder_if_done() {
  for (const auto& f : files_) {
    if (!f.done) return;
  }
  discard();
}

// The order matters: rmdir() needs an empty folder, and the slot is released last so that a signal
// during the removal still finds it held.
void PendingFolder::discard() {
  if (folder_.empty()) return;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].done) ::unlink(hidden_path(i).c_str());
  }
  ::rmdir(folder_.c_str());
  release_removal(std::exchange(slot_, -1));
  folder_.clear();
  parent_.clear();
  files_.clear();
}

}  // namespace platform
