// A fatal condition: the finder prints its message lines, then throws FatalStop with its
// routine name. Only the main program catches it; it prints "STOP [name]", closes the files
// (the scratch file goes with them) and ends the run with exit status 1.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/console.h"

namespace core {

class FatalStop : public std::runtime_error {
 public:
  explicit FatalStop(std::string_view routine, std::string_view message = {})
      : std::runtime_error("STOP [" + std::string(routine) + "]"), routine_(routine), message_(message) {}
  const std::string& routine() const { return routine_; }
  // The one-line message fail() printed ("" after stop(): the lines before it tell).
  const std::string& message() const { return message_; }
  // The console line that ends the run.
  std::string stop_line() const { return what(); }

 private:
  std::string routine_;
  std::string message_;
};

// Ends the run at once; the caller has printed its message, after Console::begin_errors().
[[noreturn]] inline void stop(std::string_view routine) { throw FatalStop(routine); }

// Prints one message on a new line, then ends the run.
[[noreturn]] inline void fail(Console& console, std::string_view message, std::string_view routine) {
  console.begin_errors();
  console.new_line(message);
  throw FatalStop(routine, message);
}

}  // namespace core
