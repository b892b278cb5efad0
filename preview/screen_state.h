// What the render pass sets up for the screen preview and the preview reads: geometry, the
// colour map, the mouse and the navigation state.
#pragma once

#include <array>
#include <cstdint>

namespace preview {

struct ScreenState {
  std::int32_t lastColumn = 639;
  std::int32_t lastRow = 479;
  std::int32_t textRows = 30;
  bool mousePresent = false;
  std::array<std::int32_t, 11> colourMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 15};
};

}  // namespace preview
