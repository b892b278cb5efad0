// The delta characters: for each character value 16 to 63 the signed number of radix digits
// that follow for X and for Y (0: that axis does not move; negative: the delta is negative).
#pragma once

#include <array>
#include <cstdint>

namespace input {

struct DeltaEntry {
  std::int8_t nx;
  std::int8_t ny;
};

inline constexpr std::int32_t kFirstDeltaCharacter = 16;
inline constexpr std::int32_t kLastDeltaCharacter = 63;

// Indexed by value - 16; each row holds the values v to v + 3.
inline constexpr std::array<DeltaEntry, 48> kDeltaTable{{
    {3, 3}, {-3, 3}, {3, -3}, {-3, -3},   // 16-19
    {2, 2}, {-2, 2}, {2, -2}, {-2, -2},   // 20-23
    {1, 1}, {-1, 1}, {1, -1}, {-1, -1},   // 24-27
    {0, 3}, {-3, 0}, {3, 0}, {0, -3},     // 28-31
    {0, 2}, {-2, 0}, {2, 0}, {0, -2},     // 32-35
    {0, 1}, {-1, 0}, {1, 0}, {0, -1},     // 36-39
    {2, 3}, {-2, 3}, {2, -3}, {-2, -3},   // 40-43
    {1, 3}, {-1, 3}, {1, -3}, {-1, -3},   // 44-47
    {3, 2}, {-3, 2}, {3, -2}, {-3, -2},   // 48-51
    {3, 1}, {-3, 1}, {3, -1}, {-3, -1},   // 52-55
    {1, 2}, {-1, 2}, {1, -2}, {-1, -2},   // 56-59
    {2, 1}, {-2, 1}, {2, -1}, {-2, -1},   // 60-63
}};

}  // namespace input
