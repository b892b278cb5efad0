// The mouse cursor's masks as the bitmaps of a window system cursor.
#include "platform/graphics_cursor.h"

namespace platform {

// Turns each row of the AND and XOR masks into two bytes of data and of mask, high byte first so
// the leftmost pixel leads. AND 1 with XOR 1 gives data 1, mask 0: an inverted pixel.
CursorBitmaps cursor_bitmaps(const CursorShape& shape) {
  CursorBitmaps out;
  for (std::size_t row = 0; row < 16; ++row) {
    const std::uint16_t andMask = shape.screenMask[row];
    const std::uint16_t xorMask = shape.cursorMask[row];
    const auto data = static_cast<std::uint16_t>(~(andMask ^ xorMask));
    const auto mask = static_cast<std::uint16_t>(~andMask);
    out.data[row * 2] = static_cast<std::uint8_t>(data >> 8);
    out.data[row * 2 + 1] = static_cast<std::uint8_t>(data & 0xFF);
    out.mask[row * 2] = static_cast<std::uint8_t>(mask >> 8);
    out.mask[row * 2 + 1] = static_cast<std::uint8_t>(mask & 0xFF);
  }
  return out;
}

}  // namespace platform
