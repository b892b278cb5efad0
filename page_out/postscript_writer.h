// The number text of the PostScript page bodies.
#pragma once

#include <string>

namespace page_out {

// A real with three decimals, no blanks: 20.000, 317.125, -4.500.
std::string F93STR(float v);

}  // namespace page_out
