/*
 * Gathers each line in a buffer and puts off its line end until SCRL starts the next one, so text
 * can still be appended or the line replaced. A live stream has shown its text by then and gets
 * just the line end, while a held line is written whole. Error lines are held in both modes, which
 * lets them leave in one piece. end_line() and clear_line() set a flag that tells the next SCRL to
 * write nothing. Without an output stream everything collects in memory.
 */
#include "core/console.h"

namespace core {

Console::Console(std::FILE* out, bool live, std::FILE* errors) : out_(out), errors_(errors), live_(live) {}

Console::Console() = default;

// The last line may still be held or lack its line end, so the streams must stay open until the
// console is gone.
Console::~Console() { finish(); }

void Console::emit(std::string_view s) {
  if (out_ == nullptr) {
    memory_.append(s);
  } else {
    std::fwrite(s.data(), 1, s.size(), out_);
  }
}

void Console::emit_error(std::string_view s) {
  if (out_ == nullptr) {
    memory_.append(s);
    errorMemory_.append(s);
    return;
  }
  std::FILE* stream = errors_ != nullptr ? errors_ : out_;
  // What went to the output before goes out first, so the order holds on a shared stream.
  if (stream != out_) std::fflush(out_);
  std::fwrite(s.data(), 1, s.size(), stream);
  std::fflush(stream);
}

void Console::write_line_end() {
  if (lineIsError_) {
    emit_error(line_ + "\n");
  } else if (live_) {
    emit("\n");
    std::fflush(out_);
  } else {
    emit(line_);
    emit("\n");
  }
}

void Console::SCRL() {
  finished_ = false;
  if (lineEnded_) {
    // The line end is out already; nothing was written after it.
    lineEnded_ = false;
    lineIsError_ = errorsFromNow_;
    return;
  }
  // An empty line opens a new block, so last_block() returns only what follows it; lines past the
  // sixteenth are printed but not kept.
  if (line_.empty()) {
    block_.clear();
  } else if (block_.size() < kBlockLines) {
    block_.push_back(line_);
  }
  write_line_end();
  line_.clear();
  lineIsError_ = errorsFromNow_;
  finished_ = false;
}

void Console::end_line() {
  if (lineEnded_) return;
  write_line_end();
  if (out_ != nullptr) std::fflush(out_);
  if (!line_.empty() && block_.size() < kBlockLines) block_.push_back(line_);
  line_.clear();
  lineEnded_ = true;
  lineIsError_ = errorsFromNow_;
  finished_ = false;
}

std::vector<std::string> Console::last_block() const {
  auto lines = block_;
  if (!line_.empty() && lines.size() < kBlockLines) lines.push_back(line_);
  return lines;
}

void Console::new_line(std::string_view text) {
  SCRL();
  append(text);
}

void Console::warning(std::string_view text) {
  SCRL();
  // Set after SCRL, which ends the previous line on that line's own stream, and before append,
  // which would otherwise show the text live.
  lineIsError_ = true;
  append(text);
}

void Console::begin_errors() { errorsFromNow_ = true; }

void Console::end_errors() { errorsFromNow_ = false; }

void Console::append(std::string_view text) {
  // Text after end_line() reopens the line, so the next SCRL has to write a line end again.
  if (!text.empty()) lineEnded_ = false;
  line_.append(text);
  if (live_ && !lineIsError_) {
    emit(text);
    std::fflush(out_);
  }
}

void Console::clear_line() {
  if (live_ && !lineIsError_ && out_ != nullptr) {
    emit("\r\x1b[K");
    std::fflush(out_);
  }
  if (!live_ && !lineIsError_ && !line_.empty()) {
    // Held lines are not on the screen: the line is written as it stands.
    write_line_end();
  }
  line_.clear();
  lineEnded_ = true;
  finished_ = false;
}

void Console::overprint(std::string_view text) {
  lineEnded_ = false;
  line_.assign(text);
  if (live_ && !lineIsError_) {
    emit("\r\x1b[K");
    emit(text);
    std::fflush(out_);
  }
}

namespace {

// Control characters in caret form (^[ for ESC), bytes above 126 as <XX>; returns the length.
std::size_t visible(std::uint8_t byte, char (&out)[4]) {
  if (byte < 0x20) {
    out[0] = '^';
    out[1] = static_cast<char>(byte + 0x40);
    return 2;
  }
  if (byte == 0x7F) {
    out[0] = '^';
    out[1] = '?';
    return 2;
  }
  if (byte > 0x7F) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Byte 0x9B gives <9B>: the high four bits pick 9, the low four pick B.
    out[0] = '<';
    out[1] = kHex[byte >> 4];
    out[2] = kHex[byte & 15];
    out[3] = '>';
    return 4;
  }
  out[0] = static_cast<char>(byte);
  return 1;
}

}  // namespace

std::string visible_form(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  char buf[4];
  for (const char c : text) shown.append(buf, visible(static_cast<std::uint8_t>(c), buf));
  return shown;
}

void Console::append_untrusted(std::uint8_t byte) {
  char buf[4];
  append(std::string_view(buf, visible(byte, buf)));
}

void Console::append_untrusted(std::span<const std::uint8_t> bytes) {
  for (auto b : bytes) append_untrusted(b);
}

void Console::append_untrusted(std::string_view text) { append(visible_form(text)); }

void Console::finish() {
  if (finished_) return;
  SCRL();
  // SCRL clears the flag, so it is set last; a second call, such as the destructor's, then adds no
  // line end.
  finished_ = true;
}

}  // namespace core
