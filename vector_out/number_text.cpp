/*
 * Formats a 32-bit integer with std::to_chars, taking the length from the end pointer it returns.
 */
#include "vector_out/number_text.h"

#include <charconv>

namespace vector_out {

DecimalText I10STR(std::int32_t value) {
  DecimalText text;
  const auto result = std::to_chars(text.chars.data(), text.chars.data() + text.chars.size(), value);
  text.length = static_cast<std::uint8_t>(result.ptr - text.chars.data());
  return text;
}

}  // namespace vector_out
