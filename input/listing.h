// Listing lines: how a decoded command shows on the console.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>


namespace state {
struct RunContext;
}

namespace input {

// A listing line for the command whose character was read last: its 8-digit position, two
// blanks and the name, on a new console line.
void listing_line(state::RunContext& ctx, std::string_view name);

// A number right-aligned in `width` characters, as listing details show it.
std::string right_aligned(std::int32_t value, int width);

}  // namespace input
