// How the render pass hands one page to a writer, and the PostScript page box.
#pragma once

#include <cstdint>

namespace page_out {

struct PageWindow {
  std::int32_t page = 0;  // pages handed to writers so far, this one included
  std::int32_t ymax = 0;
  std::int32_t xmax = 0;
  std::int32_t ymin = 0;
  std::int32_t xmin = 0;
  std::int32_t lastRecord = 0;
  std::int32_t firstRecord = 1;
};

// PostScript page box in points.
struct PageBox {
  std::int32_t left = 20;
  std::int32_t bottom = 25;
  std::int32_t right = 575;
  std::int32_t top = 817;
};


}  // namespace page_out
