/*
 * Both constructors copy their bytes through write_all into a temporary file that has no name left
 * in its folder. The descriptor goes into fd_ only after the last byte is stored, so a failed read
 * or write leaves it at -1.
 */
#include "platform/standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// write may take fewer bytes than asked, so the loop goes on from where the last call stopped.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int scratch_descriptor() {
  const char* dir = std::getenv("TMPDIR");
  std::string templ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tavo-stdin-XXXXXX";
  const int fd = ::mkostemp(templ.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(templ.c_str());
  return fd;
}

}  // namespace

StandardInputCopy::StandardInputCopy() {
  const int fd = scratch_descriptor();
  if (fd < 0) return;
  std::array<char, 64 * 1024> buffer{};
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !write_all(fd, buffer.data(), static_cast<std::size_t>(n)))) {
      ::close(fd);
      return;
    }
    if (n == 0) break;
  }
  fd_ = fd;
}

StandardInputCopy::StandardInputCopy(std::span<const std::uint8_t> bytes) {
  const int fd = scratch_descriptor();
  if (fd < 0) return;
  if (!write_all(fd, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

StandardInputCopy::~StandardInputCopy() {
  if (fd_ >= 0) ::close(fd_);
}

// Opening this name gives a new file offset starting at 0, whereas fd_ itself stands at the end
// after the copying.
std::string StandardInputCopy::path() const { return "/proc/self/fd/" + std::to_string(fd_); }

}  // namespace platform
