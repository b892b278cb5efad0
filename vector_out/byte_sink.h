// The output side every vector writer shares: bytes and text go to the open output through
// its buffer, and a failed write is reported once, as "Write error output file" and the stop
// line of the routine that is writing.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "core/console.h"
#include "platform/files.h"
#include "vector_out/number_text.h"

namespace vector_out {

class ByteSink {
 public:
  ByteSink(platform::OutputFile& out, core::Console& console, std::string_view routine)
      : out_(out), console_(console), routine_(routine) {}

  ByteSink& put(std::uint8_t byte) {
    out_.put(byte);
    if (!out_.ok()) failed();
    return *this;
  }
  ByteSink& write(std::string_view text);
  // The text of I10STR, formatted in the output buffer itself.
  ByteSink& decimal(std::int32_t value) {
    out_.commit(put_decimal(value, out_.reserve(kDecimalRoom)));
    if (!out_.ok()) failed();
    return *this;
  }
  ByteSink& write(std::span<const std::uint8_t> bytes);

  // A command and its two coordinates, "PD-4780,-2480": the whole text formatted in the output
  // buffer at once. The command is at most a few characters.
  ByteSink& coordinates(std::string_view command, std::int32_t x, std::int32_t y) {
    std::uint8_t* start = out_.reserve(command.size() + 2 * kDecimalRoom + 1);
    std::uint8_t* at = start;
    for (const char c : command) *at++ = static_cast<std::uint8_t>(c);
    at += put_decimal(x, at);
    *at++ = ',';
    at += put_decimal(y, at);
    out_.commit(static_cast<std::size_t>(at - start));
    if (!out_.ok()) failed();
    return *this;
  }

  // Writes out what is buffered, so that a failed write is reported by this routine.
  void flush();
  // Flushes and closes the output.
  void close();

  // The routine named in the stop line from now on.
  std::string_view routine() const { return routine_; }
  void set_routine(std::string_view routine) { routine_ = routine; }

  // Replaces the fatal stop: called once at the first failed write instead. It is expected
  // not to return (it leaves by an exception); if it does, later bytes are dropped.
  void on_write_error(std::function<void()> handler) { handler_ = std::move(handler); }

 private:
  void failed();

  platform::OutputFile& out_;
  core::Console& console_;
  std::string_view routine_;
  std::function<void()> handler_;
  bool reported_ = false;
};

// Names `routine` in the stop line while it is alive, as the callee of a writer does.
class RoutineScope {
 public:
  RoutineScope(ByteSink& sink, std::string_view routine) : sink_(sink), saved_(sink.routine()) {
    sink.set_routine(routine);
  }
  ~RoutineScope() { sink_.set_routine(saved_); }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  ByteSink& sink_;
  std::string_view saved_;
};

}  // namespace vector_out
