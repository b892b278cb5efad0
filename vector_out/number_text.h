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

DecimalText I10STR(std::int32_t value);

}  // namespace vector_out
