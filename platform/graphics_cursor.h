// The mouse cursor of the graphics screen: its shape as the mouse driver takes it, and the
// same shape as a window system draws it.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

// A 16 x 16 mouse cursor: screen mask (ANDed with the screen) and cursor mask (XORed onto it),
// most significant bit leftmost, and the hot spot.
struct CursorShape {
  int hotColumn = 0;
  int hotRow = 0;
  std::array<std::uint16_t, 16> screenMask{};
  std::array<std::uint16_t, 16> cursorMask{};
};

// The same shape as the data and mask bitmaps of a window system cursor (1 bit per pixel,
// 2 bytes per row): data 1 and mask 1 black, data 0 and mask 1 white, data 0 and mask 0
// transparent, data 1 and mask 0 inverted.
struct CursorBitmaps {
  std::array<std::uint8_t, 32> data{};
  std::array<std::uint8_t, 32> mask{};
};
CursorBitmaps cursor_bitmaps(const CursorShape& shape);

}  // namespace platform
