// Step multiplier, rotation and mirroring applied to every point, the window that clips
// movements, and the extents kept for the run report.
#pragma once

#include <algorithm>
#include <cstdint>

namespace state {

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

}  // namespace state
