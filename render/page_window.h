// How the page-finding pass hands one page to a device: the page's number, its window (the
// extents of its drawn points, always holding the plot origin) and its records.
#pragma once

#include <cstdint>

namespace render {

struct PageWindow {
  std::int32_t page = 0;  // pages handed to the device so far, this one included
  std::int32_t ymax = 0;
  std::int32_t xmax = 0;
  std::int32_t ymin = 0;
  std::int32_t xmin = 0;
  std::int32_t lastRecord = 0;
  std::int32_t firstRecord = 1;
};

}  // namespace render
