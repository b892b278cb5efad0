#include "platform/pending_name.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

#include "platform/fatal_signals.h"

namespace platform {
namespace {

constexpr int kAttempts = 100;
constexpr std::size_t kRandomChars = 10;

// The folder part of `path` with its final slash ("" for a name in the current folder).
std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string random_suffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomChars] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy yet: the process and the clock still tell concurrent runs apart, and a
    // clash only costs another attempt (the file is created exclusively).
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 32) ^
                             static_cast<unsigned long long>(now.tv_sec);
    for (auto& b : bytes) {
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      b = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string text;
  for (const auto b : bytes) text.push_back(kChars[b % (sizeof kChars - 1)]);
  return text;
}

// Moves `from` to `to` unless `to` exists, in one step where the file system can, else by a
// hard link (which fails on an existing name) and removing the old name.
int rename_no_replace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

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
  if (path.empty() || path.back() == '/') {
    errno = path.empty() ? ENOENT : EISDIR;
    return -1;
  }
  struct stat info {};
  bool replacesFile = false;
  if (::lstat(path.c_str(), &info) == 0) {
    if (!replace) {
      errno = EEXIST;
      return -1;
    }
    if (S_ISDIR(info.st_mode)) {
      errno = EISDIR;
      return -1;
    }
    // A file the user may not write stays refused, as when it was emptied in place; the new
    // file gets its permissions.
    replacesFile = S_ISREG(info.st_mode);
    if (replacesFile && ::access(path.c_str(), W_OK) != 0) return -1;
  } else if (errno != ENOENT) {
    return -1;
  }
  const std::string folder = folder_of(path);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string hidden = folder + ".tavo-" + random_suffix();
    // No signal between creating the file and holding its removal could leave it behind.
    const FatalSignalsBlocked blocked;
    const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (replacesFile) ::fchmod(fd, info.st_mode & 07777);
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
  const int result = replace_ ? (::rename(hidden_.c_str(), final_.c_str()) == 0 ? 0 : errno)
                              : rename_no_replace(hidden_, final_);
  if (result != 0) ::unlink(hidden_.c_str());
  release_removal(std::exchange(slot_, -1));
  hidden_.clear();
  final_.clear();
  return result;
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
