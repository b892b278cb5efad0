// Right-aligned number fields of the console lines, as the listing prints them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace input {

// A decimal integer right-aligned in at least `width` characters.
inline std::string integer_field(std::int32_t value, int width) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%*d", width, static_cast<int>(value));
  return buf;
}

// A run counter in decimal. Counters wrap at 2^32 instead of overflowing, so past 2^31 they
// are read as unsigned.
inline std::string count_text(std::int32_t value) {
  return std::to_string(static_cast<std::uint32_t>(value));
}

// A real number with `decimals` decimals, right-aligned in at least `width` characters.
inline std::string fixed_field(float value, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, static_cast<double>(value));
  return buf;
}

}  // namespace input
