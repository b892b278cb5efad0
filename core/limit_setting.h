// Limits a run takes from the environment (TAVO_MAX_RECORDS, TAVO_MAX_STDIN, TAVO_MAX_PIXELS,
// TAVO_MAX_RUN_PIXELS): a decimal number above 0, trailing blanks allowed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/console.h"

namespace core {

// The number `text` names, at most `largest` (larger values count as `largest`); nothing for
// 0 and for any text that is not a decimal number.
std::optional<std::int64_t> parse_limit(std::string_view text, std::int64_t largest);

// The limit that the environment variable `name` sets, or `fallback` when it is unset; a
// value that is no number is ignored with the warning "<name> is not a number of <what>,
// ignored".
std::int64_t limit_from_environment(Console& console, const char* name, std::string_view what, std::int64_t fallback,
                                    std::int64_t largest);

}  // namespace core
