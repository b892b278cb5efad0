// A plot file read from standard input (the file name "-"): the bytes are copied to a scratch
// file first, so that the input pass reads a regular file it may go back in, whatever standard
// input is (a pipe, a terminal, a socket). A plot handed over in memory (the library) is kept
// the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace platform {

class StandardInputCopy {
 public:
  // Copies all of standard input; ok() tells whether every byte was kept.
  StandardInputCopy();
  // Keeps `bytes` instead.
  explicit StandardInputCopy(std::span<const std::uint8_t> bytes);
  StandardInputCopy(const StandardInputCopy&) = delete;
  StandardInputCopy& operator=(const StandardInputCopy&) = delete;
  ~StandardInputCopy();

  bool ok() const { return fd_ >= 0; }
  // A name that opens the copy while this object lives (the copy has no name in a folder:
  // it goes when the last descriptor on it is closed).
  std::string path() const;

 private:
  int fd_ = -1;
};

}  // namespace platform
