// The dash pattern and its phase, carried from one pen-down segment to the next.
#pragma once

#include <array>
#include <cstdint>

namespace state {

struct DashState {
  std::array<std::int32_t, 17> segments{};  // 1-based; room for the unused Y of an odd count
  std::int32_t count = 0;                   // 0 = no pattern
  std::int32_t patternLength = 0;           // P
  std::int32_t gapLength = 0;               // G
  bool enabled = false;
  std::int32_t type = 0;                    // 0/1 fixed dashes, 3 adaptive, 5 fixed dots, 7 adaptive dots
  std::int32_t index = 1;
  double carry = 0.0;
  std::uint8_t previousMode = 3;
  bool tooManyDashesReported = false;     // the warning of a line drawn solid, once a run
};

}  // namespace state
