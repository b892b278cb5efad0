/*
 * Takes a cap on vector records from the environment: the text is parsed strictly, and only a
 * usable number is handed to the run's vector file.
 */
#include "app/record_limit_setting.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace app {

std::optional<std::int64_t> parse_record_limit(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Clamping at each digit keeps the product within 64 bits however long the text is: 2147483648
    // becomes 2147483647.
    value = std::min(kLargest, value * 10 + (c - '0'));
  }
  if (value == 0) return std::nullopt;
  return value;
}

void apply_record_limit(state::RunContext& ctx) {
  const char* value = std::getenv("TAVO_MAX_RECORDS");
  if (value == nullptr) return;
  if (const auto limit = parse_record_limit(value)) {
    ctx.vectors.set_record_limit(*limit);
  } else {
    ctx.console.warning("TAVO_MAX_RECORDS is not a number of records, ignored");
  }
}

}  // namespace app
