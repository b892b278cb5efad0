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

// Inline: the vector writers call it for every coordinate they write.
constexpr DecimalText I10STR(std::int32_t value) {
  DecimalText text;
  std::array<char, 11> reversed{};
  std::size_t n = 0;
  const bool negative = value < 0;
  auto u = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  do {
    reversed[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  std::size_t at = 0;
  if (negative) text.chars[at++] = '-';
  while (n > 0) text.chars[at++] = reversed[--n];
  text.length = static_cast<std::uint8_t>(at);
  return text;
}

}  // namespace vector_out
