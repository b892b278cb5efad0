
/*
 * Formats reals with std::to_chars, then completes whole values.
 */
#include "core/real_text.h"

#include <charconv>
#include <cmath>

namespace core {

std::string real_text(float value) {
  char buf[32];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, ec == std::errc() ? ptr : buf);
  // 1 becomes 1.0; 1e+20, inf and nan stay as they are.
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace core
