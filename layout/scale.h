// SCALE: the plot of a page fitted to the drawing area of a page format (or true to size at
// /SCALE=), and the console lines that report it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/page_window.h"

namespace core {
struct RunOptions;
}

namespace layout {

// Output units per plotter step along the plot's Y axis (sy) and X axis (sx), and the report
// as whole console lines in the order they are printed: "Processing plot   7", which the fit to
// the paper extends by ", scaled to fit A4 paper size" and follows with "Scaling factor=...".
struct Scaling {
  float sy = 0.0f;
  float sx = 1.0f;
  std::vector<std::string> report;
};

// The scale of the page in a drawing area of height (along the plot's Y axis) by width (along
// X) output units at dpi output units an inch; aspect is the X to Y resolution ratio.
Scaling SCALE(const core::RunOptions& options, const render::PageWindow& page, std::int32_t height,
              std::int32_t width, std::int16_t dpi, float aspect = 1.0f);

}  // namespace layout
