// Numbers as the text of vector output commands.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vector_out {

// A decimal integer without blanks: a minus sign when negative, at least one digit.
struct DecimalText {
  std::array<char, 11> chars{};
  std::uint8_t length = 0;
  std::string_view view() const { return {chars.data(), length}; }
  operator std::string_view() const { return view(); }
};

// Longest text of a 32-bit value: a minus sign and ten digits.
inline constexpr std::size_t kDecimalRoom = 11;

// Writes the text of I10STR at `out`, which has room for kDecimalRoom characters; returns its
// length. The digits go straight to their places, last digit first.
template <typename Char>
constexpr std::size_t put_decimal(std::int32_t value, Char* out) {
  const bool negative = value < 0;
  auto u = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::size_t digits = 1;
  for (std::uint32_t t = u; t >= 10; t /= 10) ++digits;
  const std::size_t length = digits + (negative ? 1 : 0);
  if (negative) out[0] = static_cast<Char>('-');
  Char* at = out + length;
  do {
    *--at = static_cast<Char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  return length;
}

constexpr DecimalText I10STR(std::int32_t value) {
  DecimalText text;
  text.length = static_cast<std::uint8_t>(put_decimal(value, text.chars.data()));
  return text;
}

}  // namespace vector_out
