
/*
 * Builds plot files for the tests byte by byte. A Message collects plain character values, turning
 * deltas into digits of its current radix; PciFile::message then adds the bias to each value and
 * wraps the result in sync characters, bias, checksum and end character as the framing asks.
 * config_text writes the same framing as a configuration file, so a decoder can be set up to
 * match. Commands must be added in plot order, because a radix definition affects the digits of
 * what follows it in that Message.
 */
#include "tests/support/pci_builder.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace support {
namespace {

// The size is the number of radix digits for the axis and the sign is the direction of the move; 0
// means that the axis has no digits.
struct Counts {
  int nx;
  int ny;
};

// Digit counts of the delta characters 16 to 63, written out independently of the decoder so
// that the fixtures check it rather than repeat it.
constexpr std::array<Counts, 48> kDeltaCounts{{
    {3, 3},  {-3, 3},  {3, -3},  {-3, -3},  {2, 2},  {-2, 2},  {2, -2},  {-2, -2},
    {1, 1},  {-1, 1},  {1, -1},  {-1, -1},  {0, 3},  {-3, 0},  {3, 0},   {0, -3},
    {0, 2},  {-2, 0},  {2, 0},   {0, -2},   {0, 1},  {-1, 0},  {1, 0},   {0, -1},
    {2, 3},  {-2, 3},  {2, -3},  {-2, -3},  {1, 3},  {-1, 3},  {1, -3},  {-1, -3},
    {3, 2},  {-3, 2},  {3, -2},  {-3, -2},  {3, 1},  {-3, 1},  {3, -1},  {-3, -1},
    {1, 2},  {-1, 2},  {1, -2},  {-1, -2},  {2, 1},  {-2, 1},  {2, -1},  {-2, -1},
}};

// In radix 10, 0 needs no digit, 9 one, 10 two and 999 three; 1000 reaches a fourth round and
// throws.
int digits_for(long long magnitude, int radix) {
  int digits = 0;
  for (long long reach = 1; magnitude >= reach; reach *= radix) {
    if (++digits > 3) throw std::invalid_argument("delta does not fit into three radix digits");
  }
  return digits;
}

int sign_of(long long v) { return v < 0 ? -1 : 1; }

// The delta character for the wanted digit counts and signs; a count of 0 matches either sign.
int delta_character(int cx, int sx, int cy, int sy) {
  // The position in the table gives the character: one digit in +X and two in -Y is entry 42, so
  // 58. Of all counts from 0 to 3, just 0 and 0 has no entry.
  for (int i = 0; i < 48; ++i) {
    const auto c = kDeltaCounts[static_cast<std::size_t>(i)];
    const bool xOk = std::abs(c.nx) == cx && (cx == 0 || sign_of(c.nx) == sx);
    const bool yOk = std::abs(c.ny) == cy && (cy == 0 || sign_of(c.ny) == sy);
    if (xOk && yOk) return 16 + i;
  }
  throw std::logic_error("no delta character");
}

}  // namespace

// The lines come in a fixed order: comment, sync count, sync and end character as decimal numbers,
// then T or F for checksum and XON/XOFF. A line break in the comment would shift them all.
std::string config_text(const Framing& f, std::string_view comment) {
  std::string text(comment);
  text += "\n" + std::to_string(f.syncCount) + "\n" + std::to_string(f.sync) + "\n" + std::to_string(f.eom) + "\n";
  text += f.checksum ? "T\n" : "F\n";
  text += f.xonXoff ? "T\n" : "F\n";
  return text;
}

Message& Message::value(int v) {
  values_.push_back(v);
  return *this;
}

Message& Message::values(std::initializer_list<int> vs) {
  values_.insert(values_.end(), vs.begin(), vs.end());
  return *this;
}

// Writes the highest digit first and pads with zeros: 42 in three digits of radix 10 gives 0, 4,
// 2. Higher digits that do not fit are dropped, so the caller chooses a sufficient count; a count
// of 0 adds nothing.
Message& Message::radix_digits(long long number, int digits) {
  long long weight = 1;
  for (int k = 1; k < digits; ++k) weight *= radix_;
  for (int k = 0; k < digits; ++k) {
    value(static_cast<int>((number / weight) % radix_));
    weight /= radix_;
  }
  return *this;
}

Message& Message::nop() { return value(0); }
Message& Message::search_address(int address) { return value(1).radix_digits(address, 3); }
Message& Message::pen_down() { return value(2); }
Message& Message::pen_up() { return value(3); }
Message& Message::pen_select(int pen) { return values({4, pen}); }

Message& Message::radix_definition(int radix) {
  values({7, radix - 1});
  // Takes effect after the definition itself, for the addresses and deltas added from here on.
  radix_ = radix;
  return *this;
}

Message& Message::escape(int code) { return values({8, code}); }
Message& Message::escape_value(int code, int v) { return values({8, code, v}); }

Message& Message::escape_string(int code, std::string_view s) {
  values({8, code, static_cast<int>(s.size())});
  // Each byte becomes two values, high half first: 0x41 gives 0x34, 0x31. The length above counts
  // bytes, not values. The unsigned type keeps bytes from 0x80 up from turning negative before the
  // shift.
  for (unsigned char c : s) values({0x30 | (c >> 4), 0x30 | (c & 15)});
  return *this;
}

Message& Message::scaling(int s) { return values({9, s}); }
Message& Message::pause() { return value(10); }

Message& Message::pass_through(int code) {
  value(11);
  // Code 7 has a short form of one value; other codes take two, one for each half.
  if (code == 0x07) return value(0x37);
  return values({0x30 | ((code >> 4) & 15), 0x30 | (code & 15)});
}

Message& Message::dash_enable() { return values({13, 0}); }
Message& Message::dash_disable() { return values({13, 1}); }

Message& Message::dash_pattern(const std::vector<int>& segments) {
  values({13, static_cast<int>(segments.size())});
  for (std::size_t k = 0; k < segments.size(); k += 2) {
    // Segments travel in pairs as X and Y of a delta. An odd last one is paired with 0: 5, 3, 2
    // gives the count 3 and the pairs (5, 3) and (2, 0).
    delta_parameter(segments[k], k + 1 < segments.size() ? segments[k + 1] : 0);
  }
  return *this;
}

Message& Message::end_of_plot() { return value(15); }

Message& Message::delta(long long dx, long long dy) { return delta_parameter(dx, dy); }

Message& Message::delta_parameter(long long dx, long long dy) {
  int cx = digits_for(std::llabs(dx), radix_);
  int cy = digits_for(std::llabs(dy), radix_);
  if (cx == 0 && cy == 0) cy = 1;  // no character moves by nothing: one zero digit for Y
  // The signs are in this character, so the digits that follow are magnitudes, X before Y. In
  // radix 10, (12, -3) gives 62, then 1, 2, 3.
  value(delta_character(cx, sign_of(dx), cy, sign_of(dy)));
  radix_digits(std::llabs(dx), cx);
  radix_digits(std::llabs(dy), cy);
  return *this;
}

// The sum covers the bias and the biased codes but not sync or end character, and the result lies
// in 65..96. Bias 32 with codes 34 and 35 sums to 101, remainder 5, so 91.
int checksum_character(int bias, const std::vector<int>& codes) {
  long sum = bias;
  for (int c : codes) sum += c;
  return 96 - static_cast<int>(sum % 32);
}

PciFile& PciFile::message(const Message& m, int bias) { return message(m.values(), bias); }

PciFile& PciFile::message(const std::vector<int>& values, int bias) {
  // Any count other than 2 writes one sync character.
  for (int i = 0; i < (framing_.syncCount == 2 ? 2 : 1); ++i) bytes_.push_back(framing_.sync);
  bytes_.push_back(static_cast<std::uint8_t>(bias));
  std::vector<int> codes;
  for (int v : values) {
    const int code = v + bias;
    if (code < 0 || code > 255) throw std::invalid_argument("character value out of range for the bias");
    codes.push_back(code);
    bytes_.push_back(static_cast<std::uint8_t>(code));
  }
  if (framing_.checksum) bytes_.push_back(static_cast<std::uint8_t>(checksum_character(bias, codes)));
  bytes_.push_back(framing_.eom);
  // Without XON/XOFF the response request follows the end character of each message.
  if (!framing_.xonXoff) raw(framing_.responseRequest);
  return *this;
}

PciFile& PciFile::raw(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

PciFile& PciFile::raw(const std::vector<std::uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

PciFile& PciFile::device_control(std::string_view text) {
  raw("&&&&CALCOMP DEVICE CONTROL");
  raw(text);
  return raw("^^^^END OF FILE\n");
}

}  // namespace support
