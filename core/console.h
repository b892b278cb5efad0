// The console line model: every message starts a new line and may be extended by appending;
// a line can be written over. On a terminal text appears at once; when standard output is a
// file or pipe each line is held until the next one starts, so a redirected run reads as a
// clean log with one line end after every line.
//
// Warnings, the messages of a fatal stop and the stop line go to the error stream, whole lines
// at a time. The output is flushed before every error line and the error stream after it, so
// that on one terminal or pipe the lines arrive in the order they were printed (a listing to a
// file is not slowed by a flush per line).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Console {
 public:
  // Writes to `out`; `live` means a terminal (text is shown as it is written). Error lines
  // go to `errors`, or to `out` as well when it is null.
  Console(std::FILE* out, bool live, std::FILE* errors = nullptr);
  // Collects everything in memory (tests).
  Console();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  // Line advance: the current line is finished and an empty one begins.
  void SCRL();
  // SCRL followed by the text.
  void new_line(std::string_view text = {});
  // A warning: a line of its own, on the error stream.
  void warning(std::string_view text);
  // From the next line on, every line goes to the error stream, up to end_errors(): the
  // message of a fatal stop and its stop line, a report of bad input the run goes on after.
  void begin_errors();
  void end_errors();
  // Text at the cursor, on the current line.
  void append(std::string_view text);
  // Writes the current line out with its line end at once (a log read while it grows); the
  // line that follows starts without another line end.
  void end_line();
  // The current line is wiped off a terminal and the next line takes its place (a progress
  // line that gives way to a warning).
  void clear_line();
  // Carriage return: the current line is replaced by the text.
  void overprint(std::string_view text);
  // Bytes that come from a plot file: control characters are shown in caret form (^[ for ESC)
  // and bytes above 126 as <XX>, so the file can never send escape sequences to the terminal.
  void append_untrusted(std::span<const std::uint8_t> bytes);
  void append_untrusted(std::uint8_t byte);
  // Names and values from outside the program (file names, environment variables) the same way.
  void append_untrusted(std::string_view text);
  // Ends the run's output with a final line end.
  void finish();

  // Everything written so far (memory console only), with '\n' after every finished line.
  const std::string& text() const { return memory_; }
  // The lines that went to the error stream (memory console only), each with its '\n'.
  const std::string& error_text() const { return errorMemory_; }
  // The current, unfinished line.
  const std::string& current_line() const { return line_; }
  // The lines since the last empty line, the current one included: the message of a stop
  // (the lines its routine printed after the empty line that opens it). At most kBlockLines.
  std::vector<std::string> last_block() const;
  static constexpr std::size_t kBlockLines = 16;

 private:
  void emit(std::string_view s);
  // Writes the current line's end (and the line itself where it was held) to its stream.
  void write_line_end();
  void emit_error(std::string_view s);

  std::FILE* out_ = nullptr;
  std::FILE* errors_ = nullptr;
  bool errorsFromNow_ = false;  // new lines go to the error stream
  bool lineIsError_ = false;    // the current line goes to the error stream
  std::string errorMemory_;
  bool live_ = false;
  bool finished_ = false;
  bool lineEnded_ = false;  // end_line() wrote the line end the next SCRL would write
  std::string line_;
  std::string memory_;
  std::vector<std::string> block_;  // finished lines of the current block
};

// The visible form of append_untrusted as text, for names that go into an output file.
std::string visible_form(std::string_view text);

}  // namespace core
