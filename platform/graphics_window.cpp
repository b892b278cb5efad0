// The geometry of the screen inside its window: the scale it is shown at and the screen pixel
// under a window position. Shared by every window backend.
#include "platform/graphics_window.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

constexpr int kLastColumn = kScreenWidth - 1;
constexpr int kLastRow = kScreenHeight - 1;

}  // namespace

PixelPosition window_to_screen(int x, int y, int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const auto column = static_cast<int>(static_cast<std::int64_t>(x) * kScreenWidth / windowWidth);
  const auto row = static_cast<int>(static_cast<std::int64_t>(y) * kScreenHeight / windowHeight);
  return {std::clamp(column, 0, kLastColumn), std::clamp(row, 0, kLastRow)};
}

int fitting_scale(int areaWidth, int areaHeight) {
  return std::max(1, std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight));
}

}  // namespace platform
