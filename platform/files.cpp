
/*
 * Wraps POSIX descriptors for buffered output, byte-wise input and scratch storage, and maps DOS
 * device names to paths. Output collects in a buffer that flush empties; a failed write sets a
 * flag that lasts until the next open or a discard, so a writer may check once at the end. A
 * pending output must go through commit to get its name. Input is refilled a block at a time,
 * while scratch data is addressed by explicit offsets.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace platform {
namespace {

struct DeviceDefault {
  std::string_view name;
  std::string_view path;
};

constexpr std::array kDevices{
    DeviceDefault{"LPT1", "/dev/lp0"},   DeviceDefault{"LPT2", "/dev/lp1"},
    DeviceDefault{"PRN", "/dev/lp0"},    DeviceDefault{"COM1", "/dev/ttyS0"},
    DeviceDefault{"COM2", "/dev/ttyS1"}, DeviceDefault{"COM3", "/dev/ttyS2"},
    DeviceDefault{"COM4", "/dev/ttyS3"}, DeviceDefault{"AUX", "/dev/ttyS0"},
    DeviceDefault{"CON", "/dev/tty"},    DeviceDefault{"NUL", "/dev/null"},
};

// A write may take only part of the data, so the loop advances and retries until all is taken; an
// interrupted call is repeated.
bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> device_path(std::string_view dosName) {
  for (const auto& d : kDevices) {
    // The comparison is exact: "LPT1" matches, "lpt1" does not. COM1 and AUX share a default path
    // but have separate override variables.
    if (d.name != dosName) continue;
    const std::string var = "TAVO_DEV_" + std::string(d.name);
    if (const char* over = std::getenv(var.c_str()); over != nullptr && *over != '\0') return std::string(over);
    return std::string(d.path);
  }
  return std::nullopt;
}

// The source gets a fresh full-size buffer because put() stores into it without checking that
// storage exists.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(other.failed_),
      openError_(other.openError_),
      buffer_(std::exchange(other.buffer_, std::vector<std::uint8_t>(kBufferSize))),
      used_(std::exchange(other.used_, 0)),
      pending_(std::move(other.pending_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    // Buffered bytes belong to the old descriptor, so they are flushed before it is replaced.
    close();
    fd_ = std::exchange(other.fd_, -1);
    failed_ = other.failed_;
    openError_ = other.openError_;
    std::swap(buffer_, other.buffer_);
    used_ = std::exchange(other.used_, 0);
    pending_ = std::move(other.pending_);
  }
  return *this;
}

OutputFile::~OutputFile() { close(); }

bool OutputFile::open_with(const std::string& path, int flags) {
  // Closing first sends leftover bytes to the previous file; a pending file not committed by now
  // is given up. Only then is the failure flag cleared, since that flush may set it.
  close();
  pending_.discard();
  failed_ = false;
  fd_ = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  openError_ = fd_ < 0 ? errno : 0;
  used_ = 0;
  return fd_ >= 0;
}

bool OutputFile::create_new(const std::string& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_EXCL);
}

bool OutputFile::open_truncate(const std::string& path) {
  return open_with(path, O_WRONLY | O_CREAT | O_TRUNC);
}

bool OutputFile::open_device(const std::string& path) {
  if (!open_with(path, O_WRONLY | O_NONBLOCK | O_NOCTTY)) return false;
  const int flags = ::fcntl(fd_, F_GETFL);
  // Non-blocking mode served only the open. Left on, a busy device would make write fail with
  // EAGAIN, which write_all treats as an error.
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

bool OutputFile::open_pending(const std::string& path, bool replace) {
  close();
  pending_.discard();
  failed_ = false;
  fd_ = pending_.create(path, replace);
  openError_ = fd_ < 0 ? errno : 0;
  used_ = 0;
  return fd_ >= 0;
}

int OutputFile::commit() {
  // Nothing open: no output, or one that its writer closed and reported on itself.
  if (fd_ < 0 && !pending_.active()) return 0;
  const bool whole = close();
  // A file that lost bytes must never take the final name, so it is discarded instead of renamed.
  if (!whole) {
    pending_.discard();
    return EIO;
  }
  return pending_.commit();
}

void OutputFile::discard() {
  close();
  pending_.discard();
  // Cleared last, because the flush inside close() can still fail.
  failed_ = false;
}

bool OutputFile::open_standard_output() {
  close();
  pending_.discard();
  failed_ = false;
  // A copy of the descriptor, so that the file position and the append mode the shell chose
  // are kept and closing the output leaves standard output open.
  fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  openError_ = fd_ < 0 ? errno : 0;
  used_ = 0;
  return fd_ >= 0;
}

void OutputFile::write_through(std::span<const std::uint8_t> bytes) {
  // Earlier bytes go out first to keep the order. With 60000 bytes buffered and 10000 arriving,
  // only 5536 fit: the buffer is flushed and the 10000 start it anew. A block of 65536 or more
  // bypasses the buffer.
  flush();
  if (bytes.size() < kBufferSize) {
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    used_ = bytes.size();
    return;
  }
  if (!failed_ && (fd_ < 0 || !write_all(fd_, bytes.data(), bytes.size()))) failed_ = true;
}

bool OutputFile::flush() {
  if (used_ > 0) {
    if (!failed_ && (fd_ < 0 || !write_all(fd_, buffer_.data(), used_))) failed_ = true;
    // Emptied even after a failure, since put() and reserve() count on having room after a flush.
    used_ = 0;
  }
  return !failed_;
}

bool OutputFile::close() {
  if (fd_ < 0) return !failed_;
  flush();
  // Some write errors surface only at close, so its result counts. EINTR is excepted, as Linux has
  // released the descriptor by then.
  if (::close(fd_) != 0 && errno != EINTR) failed_ = true;
  fd_ = -1;
  return !failed_;
}

InputFile::~InputFile() { close(); }

bool InputFile::open(const std::string& path, InputKind kind) {
  close();
  refusedKind_ = false;
  openError_ = 0;
  const auto wanted = [kind](const struct stat& info) {
    return S_ISREG(info.st_mode) || (kind == InputKind::StreamToo && !S_ISDIR(info.st_mode));
  };
  struct stat info {};
  // A failed stat falls through, so that open reports the reason, such as ENOENT.
  if (::stat(path.c_str(), &info) == 0 && !wanted(info)) {
    refusedKind_ = !S_ISDIR(info.st_mode);
    openError_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  // Without O_NONBLOCK a FIFO put in place of the file since the check would block the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) {
    openError_ = errno;
    return false;
  }
  // A folder opens but cannot be read as a plot file.
  if (::fstat(fd_, &info) != 0 || !wanted(info)) {
    refusedKind_ = !S_ISDIR(info.st_mode);
    openError_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close();
    return false;
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  // Reads must wait for data again: refill() would take EAGAIN for the end of the input.
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  // open_bytes may have left a buffer of another size.
  buffer_.resize(kBufferSize);
  pos_ = end_ = 0;
  return true;
}

void InputFile::open_bytes(std::vector<std::uint8_t> bytes) {
  // Must come first, since close() clears memory_ and the positions set below.
  close();
  buffer_ = std::move(bytes);
  memory_ = true;
  pos_ = 0;
  end_ = buffer_.size();
}

int InputFile::refill() {
  // Bytes held in memory have no descriptor, so using them up is the end.
  if (fd_ < 0) {
    endSeen_ = true;
    return -1;
  }
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      endSeen_ = true;
      return -1;
    }
    // The first byte is returned directly, so the next get() continues at index 1.
    pos_ = 1;
    end_ = static_cast<std::size_t>(n);
    return buffer_[0];
  }
}

void InputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  memory_ = false;
  endSeen_ = false;
  pos_ = end_ = 0;
}

ScratchFile::~ScratchFile() { close(); }

bool ScratchFile::create_named(const std::string& path) {
  close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  createError_ = fd_ < 0 ? errno : 0;
  if (fd_ < 0) return false;
  ::unlink(path.c_str());
  return true;
}

bool ScratchFile::create_anonymous() {
  close();
  const char* dir = std::getenv("TMPDIR");
  std::string templ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tavo-XXXXXX";
  // mkostemp writes the chosen name into the string, which the unlink then uses.
  fd_ = ::mkostemp(templ.data(), O_CLOEXEC);
  createError_ = fd_ < 0 ? errno : 0;
  if (fd_ < 0) return false;
  ::unlink(templ.c_str());
  return true;
}

std::size_t ScratchFile::write_some_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  auto at = static_cast<off_t>(offset);
  while (done < bytes.size()) {
    // pwrite leaves the file position alone, so reads and writes can alternate freely. If 1000 of
    // 4096 bytes at offset 8192 are taken, the next call writes 3096 at 9192.
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
    at += n;
  }
  return done;
}

std::size_t ScratchFile::read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  auto at = static_cast<off_t>(offset);
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, at);
    if (n < 0 && errno == EINTR) continue;
    // An error discards the count of what was already read, whereas the end of the file returns
    // it.
    if (n < 0) return 0;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    at += n;
  }
  return done;
}

void ScratchFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
