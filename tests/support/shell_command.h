// A command line run by /bin/sh, for the tests that check installed files with the programs
// that read them (mandoc, bash, fish, desktop-file-validate, xdg-mime ...).
#pragma once

#include <string>

namespace support {

struct CommandResult {
  int status = -1;   // exit status, 128 + the signal for a command a signal ended
  std::string out;   // standard output and standard error
};

CommandResult shell(const std::string& command);

// The text in single quotes for the shell.
std::string quoted(const std::string& text);

}  // namespace support
