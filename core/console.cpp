#include "core/console.h"

namespace core {

Console::Console(std::FILE* out, bool live) : out_(out), live_(live) {}

Console::Console() = default;

Console::~Console() { finish(); }

void Console::emit(std::string_view s) {
  if (out_ == nullptr) {
    memory_.append(s);
  } else {
    std::fwrite(s.data(), 1, s.size(), out_);
  }
}

void Console::SCRL() {
  if (live_) {
    emit("\n");
    std::fflush(out_);
  } else {
    emit(line_);
    emit("\n");
  }
  line_.clear();
  finished_ = false;
}

void Console::new_line(std::string_view text) {
  SCRL();
  append(text);
}

void Console::append(std::string_view text) {
  line_.append(text);
  if (live_) {
    emit(text);
    std::fflush(out_);
  }
}

void Console::overprint(std::string_view text) {
  line_.assign(text);
  if (live_) {
    emit("\r\x1b[K");
    emit(text);
    std::fflush(out_);
  }
}

void Console::append_untrusted(std::uint8_t byte) {
  char buf[5];
  if (byte < 0x20) {
    buf[0] = '^';
    buf[1] = static_cast<char>(byte + 0x40);
    append(std::string_view(buf, 2));
  } else if (byte == 0x7F) {
    append("^?");
  } else if (byte > 0x7F) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    buf[0] = '<';
    buf[1] = kHex[byte >> 4];
    buf[2] = kHex[byte & 15];
    buf[3] = '>';
    append(std::string_view(buf, 4));
  } else {
    buf[0] = static_cast<char>(byte);
    append(std::string_view(buf, 1));
  }
}

void Console::append_untrusted(std::span<const std::uint8_t> bytes) {
  for (auto b : bytes) append_untrusted(b);
}

void Console::finish() {
  if (finished_) return;
  SCRL();
  finished_ = true;
}

}  // namespace core
