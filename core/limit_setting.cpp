/*
 * Turns the text of an environment variable into a positive limit, falling back with a warning
 * when the text does not parse.
 */
#include "core/limit_setting.h"

#include <algorithm>
#include <cstdlib>

namespace core {

std::optional<std::int64_t> parse_limit(std::string_view text, std::int64_t largest) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // With largest 1000, "2500" runs through 2, 25 and 250 and ends at 1000. The caller's largest *
  // 10 + 9 must fit in 64 bits.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Clamped at every digit, so that no number of digits can overflow.
    value = std::min(largest, value * 10 + (c - '0'));
  }
  if (value == 0) return std::nullopt;
  return value;
}

std::int64_t limit_from_environment(Console& console, const char* name, std::string_view what, std::int64_t fallback,
                                    std::int64_t largest) {
  const char* value = std::getenv(name);
  if (value == nullptr) return fallback;
  if (const auto limit = parse_limit(value, largest)) return *limit;
  console.warning(std::string(name) + " is not a number of " + std::string(what) + ", ignored");
  return fallback;
}

}  // namespace core
