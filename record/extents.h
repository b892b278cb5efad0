// A rectangle of plotter steps that grows to take in points: the extents of what a plot
// draws, and of a page.
#pragma once

#include <algorithm>
#include <cstdint>

namespace record {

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

}  // namespace record
