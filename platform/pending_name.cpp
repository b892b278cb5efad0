#include "platform/pending_name.h"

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

PendingName::PendingName(PendingName&& other) noexcept
    : hidden_(std::exchange(other.hidden_, {})),
      final_(std::exchange(other.final_, {})),
      replace_(other.replace_),
      slot_(std::exchange(other.slot_, -1)) {}

PendingName& PendingName::operator=(PendingName&& other) noexcept {
  if (this != &other) {
    discard();
    hidden_ = std::exchange(other.hidden_, {});
    final_ = std::exchange(other.final_, {});
    replace_ = other.replace_;
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

PendingName::~PendingName() { discard(); }

int PendingName::create(const std::string& path, bool replace) {
  discard();
  mode_t mode = 0;
  if (const int refused = check_final_name(path, replace, mode); refused != 0) {
    errno = refused;
    return -1;
  }
  const std::string folder = folder_of(path);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string hidden = hidden_name(folder);
    // No signal between creating the file and holding its removal could leave it behind.
    const FatalSignalsBlocked blocked;
    const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (mode != 0) ::fchmod(fd, mode);
    const int held = hold_removal(hidden.c_str());
    if (held == -1) {
      ::close(fd);
      ::unlink(hidden.c_str());
      errno = ENAMETOOLONG;
      return -1;
    }
    // Many conversions at once in one process may take every slot: theirs go unguarded.
    const int slot = held == kNoSlot ? -1 : held;
    hidden_ = std::move(hidden);
    final_ = path;
    replace_ = replace;
    slot_ = slot;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

int PendingName::commit() {
  if (!active()) return 0;
  const int result = move_to_name(hidden_, final_, replace_);
  if (result != 0) ::unlink(hidden_.c_str());
  release_removal(std::exchange(slot_, -1));
  hidden_.clear();
  final_.clear();
  return result;
}

int PendingName::check() const {
  mode_t mode = 0;
  return active() ? check_final_name(final_, replace_, mode) : 0;
}

void PendingName::discard() {
  if (!active()) return;
  ::unlink(hidden_.c_str());
  release_removal(std::exchange(slot_, -1));
  hidden_.clear();
  final_.clear();
}

bool is_device_path(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return true;
  // Under /dev/ only a regular file of its own (in /dev/shm) is an ordinary output: a link such
  // as /dev/stdout stays the stream it names, even when that is a regular file.
  if (!path.starts_with("/dev/")) return false;
  return ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace platform
