#include "platform/hidden_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string random_text(std::size_t count) {
  unsigned char bytes[16] = {};
  if (count > sizeof bytes) count = sizeof bytes;
  if (::getrandom(bytes, count, GRND_NONBLOCK) != static_cast<ssize_t>(count)) {
    // No entropy yet: the process and the clock still tell concurrent runs apart, and a
    // clash only costs another attempt (the file is created exclusively).
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) ^
                             (static_cast<unsigned long long>(::getpid()) << 32) ^
                             static_cast<unsigned long long>(now.tv_sec);
    for (std::size_t i = 0; i < count; ++i) {
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      bytes[i] = static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.push_back(kChars[bytes[i] % (sizeof kChars - 1)]);
  return text;
}

// The tag of this process's hidden names, when a batch gave one: letters and digits only.
std::string hidden_tag() {
  const char* tag = std::getenv(kHiddenTagVariable);
  if (tag == nullptr) return {};
  const std::string text(tag);
  if (text.empty() || text.size() > 16 || text.find_first_not_of(kChars) != std::string::npos) return {};
  return text;
}

}  // namespace

std::string folder_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string hidden_name(const std::string& folder) {
  static const std::string tag = hidden_tag();
  return folder + ".tavo-" + (tag.empty() ? "" : tag + "-") + random_text(10);
}

std::string new_hidden_tag() { return random_text(8); }

int check_final_name(const std::string& path, bool replace, mode_t& mode) {
  mode = 0;
  if (path.empty()) return ENOENT;
  if (path.back() == '/') return EISDIR;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  if (!replace) return EEXIST;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  // A file the user may not write stays refused, as when it was emptied in place; the new
  // file gets its permissions.
  if (S_ISREG(info.st_mode)) {
    if (::access(path.c_str(), W_OK) != 0) return errno;
    mode = info.st_mode & 07777;
  }
  return 0;
}

int move_to_name(const std::string& from, const std::string& to, bool replace) {
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // No such rename on this file system: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

FolderLock::FolderLock(const std::string& folder) {
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
