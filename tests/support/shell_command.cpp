/*
 * Runs a command line through a pipe and returns its text with its exit status, and turns any text
 * into one shell word so that a caller can build such a line.
 */
#include "tests/support/shell_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace support {

CommandResult shell(const std::string& command) {
  CommandResult r;
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  // Without a pipe the status stays -1, which no finished command gives: exits are 0 to 255 and
  // signals start at 129.
  if (pipe == nullptr) return r;
  std::array<char, 4096> chunk{};
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) r.out.append(chunk.data(), n);
  // pclose waits for the shell to end, so it comes after the loop has read to the end of the
  // output.
  const int wstatus = ::pclose(pipe);
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return r;
}

std::string quoted(const std::string& text) {
  std::string q = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quoting is closed, an escaped quote
      // added and the quoting reopened: it's becomes 'it'\''s'.
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

}  // namespace support
