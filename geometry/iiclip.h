// The integer line clipper that the preview and the raster band share: a segment cut to a rectangle
// with inclusive bounds.
#pragma once

#include <cstdint>

namespace geometry {

struct ClippedSegment {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool visible = false;
};

ClippedSegment IICLIP(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t x0,
                      std::int32_t y0, std::int32_t x1, std::int32_t y1);

}  // namespace geometry
