// Files and devices: buffered output streams (new file, truncated file or device), the plot
// file read byte by byte, and the scratch file of fixed-size records.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pending_name.h"

namespace platform {

// The Linux path behind a DOS device name (LPT1, LPT2, PRN, COM1 to COM4, AUX, CON, NUL), or
// nothing when the name is not one. TAVO_DEV_<NAME> in the environment overrides the default.
std::optional<std::string> device_path(std::string_view dosName);

// A byte stream written through a buffer. Write errors are kept, not thrown: the writer asks
// ok() or the result of close() and reports the failure itself.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();

  // Fails when the file already exists.
  bool create_new(const std::string& path);
  // Creates the file or empties an existing one.
  bool open_truncate(const std::string& path);
  // Opens a device for writing without blocking on it (a serial line without carrier).
  bool open_device(const std::string& path);
  // A regular file that gets its name only by commit(), when it is whole (PendingName);
  // `replace` allows commit() to replace a file of that name.
  bool open_pending(const std::string& path, bool replace);
  // Closes the file; a pending one then takes its name. Returns 0 (also when nothing is open),
  // EIO when bytes were lost, or the errno of the failed rename (EEXIST: the name appeared
  // meanwhile). A pending file that is not committed is removed when the next file is opened
  // or this object goes.
  int commit();
  // Closes the file and forgets its failure; a pending one is removed without taking its name.
  void discard();
  // The errno of the last failed open.
  int open_error() const { return openError_; }
  // Writes to the program's standard output (a pipe, or the file the shell opened).
  bool open_standard_output();

  bool is_open() const { return fd_ >= 0; }
  bool ok() const { return !failed_; }
  void write(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;  // an empty view may carry no pointer at all
    if (bytes.size() <= kBufferSize - used_) {
      std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
    } else {
      write_through(bytes);
    }
  }
  void write(std::string_view text) {
    write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
  void put(std::uint8_t byte) {
    if (used_ == kBufferSize) flush();
    buffer_[used_++] = byte;
  }
  // Room for up to n bytes (n at most 64 KiB) at the end of the buffer, for text formatted in
  // place; commit(k) then keeps the first k of them.
  std::uint8_t* reserve(std::size_t n) {
    if (kBufferSize - used_ < n) flush();
    return buffer_.data() + used_;
  }
  void commit(std::size_t n) { used_ += n; }
  bool flush();
  // Flushes and closes; false when anything written was lost.
  bool close();

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  bool open_with(const std::string& path, int flags);
  void write_through(std::span<const std::uint8_t> bytes);

  int fd_ = -1;
  bool failed_ = false;
  int openError_ = 0;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kBufferSize);
  std::size_t used_ = 0;
  PendingName pending_;
};

// What an input may be. A FIFO or a device could block the run forever or never end, so only
// a regular file is read unless the caller takes a stream on purpose (standard input).
enum class InputKind { RegularFile, StreamToo };

// The plot file: read byte by byte through a buffer; positions are 0-based offsets.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Fails on a folder, and on anything but a regular file for InputKind::RegularFile; such a
  // file is refused before it is opened, so opening it cannot block either.
  bool open(const std::string& path, InputKind kind = InputKind::RegularFile);
  // The last open failed because the file is not of the kind asked for.
  bool refused_kind() const { return refusedKind_; }
  // The errno of the last open that failed (EISDIR for a folder).
  int open_error() const { return openError_; }
  // Reads the given bytes instead of a file (the link guess decodes the head of a plot file
  // many times over).
  void open_bytes(std::vector<std::uint8_t> bytes);
  bool is_open() const { return fd_ >= 0 || memory_; }
  // True once a read has found the end of the data.
  bool end_seen() const { return endSeen_; }
  // The next byte, or -1 at the end of the file (and on a read error).
  int get() {
    if (pos_ < end_) return buffer_[pos_++];
    return refill();
  }
  void close();

 private:
  int refill();
  static constexpr std::size_t kBufferSize = 64 * 1024;
  int fd_ = -1;
  bool refusedKind_ = false;
  int openError_ = 0;
  bool memory_ = false;
  bool endSeen_ = false;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

// A scratch file that is gone once the run ends: it is unlinked as soon as it is created,
// so no exit path (not even a kill) leaves it behind.
class ScratchFile {
 public:
  ScratchFile() = default;
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  // Creates a file of that name; an existing file is refused, never replaced.
  bool create_named(const std::string& path);
  // Creates a file with a unique name in $TMPDIR (or /tmp).
  bool create_anonymous();
  bool is_open() const { return fd_ >= 0; }
  // The errno of the last failed create.
  int create_error() const { return createError_; }
  bool write_at(std::uint64_t offset, std::span<const std::uint8_t> bytes) { return write_some_at(offset, bytes) == bytes.size(); }
  // Writes as much as the file takes; returns how many bytes were written before a failure.
  std::size_t write_some_at(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Reads up to bytes.size() bytes; returns how many were read (fewer at the end of the file,
  // 0 on an error).
  std::size_t read_at(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  void close();

 private:
  int fd_ = -1;
  int createError_ = 0;
};

}  // namespace platform
