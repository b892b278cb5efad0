// Step multiplier, rotation and mirroring applied to every point, the window that clips
// movements, and the extents kept for the run report.
#pragma once

#include <algorithm>
#include <cstdint>

namespace pipeline {

struct TransformSettings {
  std::int32_t plotRotation = 0;   // degrees, from the rotation command; 0 after a search address
  std::int32_t extraRotation = 0;  // /ROT=, 0 to 359
  bool mirrorX = false;            // current flags
  bool mirrorY = false;
  bool defaultMirrorX = false;     // the command-line values a search address restores
  bool defaultMirrorY = false;
};

struct WindowState {
  std::int32_t xmin = 0;
  std::int32_t ymin = 0;
  std::int32_t xmax = 0;
  std::int32_t ymax = 0;
  bool active = false;
  bool inclusive = false;
};

struct Extents {
  std::int32_t xmin = 0;
  std::int32_t xmax = 0;
  std::int32_t ymin = 0;
  std::int32_t ymax = 0;
  void widen(std::int32_t x, std::int32_t y) {
    xmin = std::min(xmin, x);
    xmax = std::max(xmax, x);
    ymin = std::min(ymin, y);
    ymax = std::max(ymax, y);
  }
};

}  // namespace pipeline
