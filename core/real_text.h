// Reals in console lines: the shortest text that reads back as the same value, always with a
// decimal point (1.0, 0.9985).
#pragma once

#include <string>

namespace core {

std::string real_text(float value);

}  // namespace core
