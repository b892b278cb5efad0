// Clipping a segment to a rectangle (a Cohen-Sutherland variant on integers) and the
// outcode of one coordinate. Used by the window of the plot data and by output writers
// with rectangles of their own.
#pragma once

#include <cstdint>

namespace geometry {

struct ClipResult {
  bool visible = false;  // a part of the segment lies in the rectangle; the points are clipped
  bool outside = false;  // both end points lie beyond the same edge
  bool inside = false;   // both end points lie in the rectangle
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Clips (x1, y1)-(x2, y2) to the rectangle; bounds are inclusive.
ClipResult CLIP(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t xmin,
                std::int32_t ymin, std::int32_t xmax, std::int32_t ymax);

// -1 below low, +1 above high, 0 otherwise.
constexpr std::int32_t MODE(std::int32_t high, std::int32_t low, std::int32_t v) {
  return v < low ? -1 : (v > high ? 1 : 0);
}

}  // namespace geometry
