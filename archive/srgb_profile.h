// The colour profile of the PDF's output intent: an ICC version 2.1 display profile of sRGB
// (IEC 61966-2.1) made here, not read from a file: the primaries adapted to the D50 connection
// space by the Bradford transform and the sRGB tone curve as a table of 1024 entries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace archive {

// The description tag of the profile, which is also the output condition of the intent.
inline constexpr std::string_view kSrgbDescription = "sRGB IEC61966-2.1";

std::vector<std::uint8_t> srgb_profile();

}  // namespace archive
