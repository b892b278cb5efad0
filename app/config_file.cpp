
/*
 * Reads the configuration file into ctx.protocol and prints it back. LineReader hands out lines
 * within the size limits, next_item takes the first item of the next line that has one, and
 * read_integer and read_logical turn it into a value. A malformed file ends in read_error with the
 * expected format, a number out of range in core::fail with its own message. Values are stored one
 * by one, so those before the faulty one are already in ctx.protocol.
 */
#include "app/config_file.h"

#include <array>
#include <charconv>

#include "core/fatal_stop.h"
#include "input/numbers.h"
#include "state/run_context.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 8> kReadErrorText{
    "Read error configuration file",
    "Expected format (FORTRAN list directed):",
    "[Line 1:] Comment or blank line (ignored)",
    "[Line 2:] I    Number of sync characters, INTEGER",
    "[Line 3:] I    Sync value, INTEGER",
    "[Line 4:] I    EOM character value, INTEGER",
    "[Line 5:] L    Use of checksum feature, LOGICAL",
    "[Line 6:] L    Use of XON/XOFF protocol or controller in direct mode, LOGICAL",
};

[[noreturn]] void read_error(core::Console& console) {
  console.begin_errors();
  for (auto line : kReadErrorText) console.new_line(line);
  console.new_line();
  core::stop("TAVO");
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The lines of the file, within the line and file limits.
class LineReader {
 public:
  LineReader(core::Console& console, std::istream& in) : console_(console), in_(in) {}

  // The next line without its line end; false at the end of the file.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      const int c = in_.get();
      // A last line without a line end still counts, unless it is empty.
      if (c == std::char_traits<char>::eof()) return !line.empty();
      // Counts line ends too, and over all lines, so one reader has to serve the whole file. Bytes
      // after the last value are never read and do not count.
      if (++used_ > kMaxConfigurationBytes) read_error(console_);
      if (c == '\n') return true;
      // Tested after the line end: a line of exactly 256 characters passes, a 257th is an error.
      if (line.size() == kMaxConfigurationLine) read_error(console_);
      line.push_back(static_cast<char>(c));
    }
  }
  core::Console& console() { return console_; }

 private:
  core::Console& console_;
  std::istream& in_;
  std::size_t used_ = 0;
};

// The item of the next line that holds one; a free-form read goes on over empty lines.
std::string next_item(LineReader& lines) {
  std::string line;
  while (lines.next(line)) {
    // "2, number of syncs" gives "2"; the rest of the line is ignored.
    const auto item = first_item(line);
    if (!item.empty()) return std::string(item);
    // A line that begins with a comma has an empty item, not a missing one, and is refused instead
    // of being passed over like a blank line.
    if (line.find(',') != std::string::npos) read_error(lines.console());
  }
  read_error(lines.console());
}

long read_integer(LineReader& lines) {
  const auto value = parse_integer_item(next_item(lines));
  if (!value) read_error(lines.console());
  return *value;
}

bool read_logical(LineReader& lines) {
  const auto value = parse_logical_item(next_item(lines));
  if (!value) read_error(lines.console());
  return *value;
}

}  // namespace

// The result points into the caller's line, which is why next_item copies it before its own line
// goes away. A carriage return counts as blank, so "7\r" gives "7".
std::string_view first_item(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && is_blank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !is_blank(line[end]) && line[end] != ',') ++end;
  return line.substr(start, end - start);
}

std::optional<long> parse_integer_item(std::string_view item) {
  // std::from_chars takes no plus sign, so one is removed here; a second one is refused.
  if (!item.empty() && item.front() == '+') item.remove_prefix(1);
  if (item.empty() || item.front() == '+') return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
  // The whole item must be a number that fits a long: "12a" and an overflow both give no value.
  if (ec != std::errc{} || end != item.data() + item.size()) return std::nullopt;
  return value;
}

// After an optional dot only the first letter decides, so "T", "true" and ".TRUE." are all true.
std::optional<bool> parse_logical_item(std::string_view item) {
  if (!item.empty() && item.front() == '.') item.remove_prefix(1);
  if (item.empty()) return std::nullopt;
  if (item.front() == 'T' || item.front() == 't') return true;
  if (item.front() == 'F' || item.front() == 'f') return false;
  return std::nullopt;
}

void read_configuration(state::RunContext& ctx, std::istream& in) {
  LineReader lines(ctx.console, in);
  std::string comment;
  // Read as a plain line and not through next_item, because a blank first line must still count as
  // the comment line. An empty file is an error.
  if (!lines.next(comment)) read_error(ctx.console);

  auto& p = ctx.protocol;
  const long syncs = read_integer(lines);
  if (syncs != 1 && syncs != 2) core::fail(ctx.console, "Wrong number of syncs in configuration file", "TAVO");
  p.syncCount = static_cast<std::int32_t>(syncs);

  const long sync = read_integer(lines);
  // Checked while still a long: narrowed to eight bits first, 300 would become 44 and pass.
  if (sync < 0 || sync > 127) core::fail(ctx.console, "Wrong sync value in configuration file", "TAVO");
  p.syncValue = static_cast<std::uint8_t>(sync);

  const long eom = read_integer(lines);
  if (eom < 0 || eom > 31) core::fail(ctx.console, "Wrong EOM value in configuration file", "TAVO");
  p.eomValue = static_cast<std::uint8_t>(eom);

  p.checksumOn = read_logical(lines);
  p.xonXoffOrDirect = read_logical(lines);
}

void echo_configuration(state::RunContext& ctx) {
  const auto& p = ctx.protocol;
  auto& c = ctx.console;
  const auto sync = input::DEZHX2(c, p.syncValue) + "h";
  c.new_line("Sync sequence: " + sync);
  // Both syncs have the same value, so it is printed a second time.
  if (p.syncCount == 2) c.append(" " + sync);
  c.new_line("EOM character: " + input::DEZHX2(c, p.eomValue) + "h");
  c.new_line(p.checksumOn ? "Checksum:      On" : "Checksum:      Off");
  c.new_line(p.xonXoffOrDirect ? "Protocol:      XON/XOFF or controller in direct mode"
                               : "Protocol:      Hardwire, ENQ/ACK or Software");
}

}  // namespace app
