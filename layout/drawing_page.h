// The page of a drawing in points for PDF, SVG and PNG (and PostScript at /PAPER=FIT): fitted
// to the paper as PostScript is, or the drawing's own size with a margin at /PAPER=FIT.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/page_window.h"

namespace core {
struct RunOptions;
}

namespace layout {

// Margin around the drawing on a /PAPER=FIT page, in points (5 mm).
inline constexpr double kFitMargin = 72.0 * 5.0 / 25.4;
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The page of one drawing in points, origin at the lower left corner, y upwards.
struct DrawingPage {
  double width = 0.0;   // the page (media) size
  double height = 0.0;
  double left = 0.0;    // where plot point (xmin, ymin) lies on the page
  double bottom = 0.0;
  double sx = 0.0;      // points per plotter step
  double sy = 0.0;
  std::int32_t xmin = 0;
  std::int32_t ymin = 0;

  double x(std::int32_t stepX) const { return left + static_cast<double>(static_cast<std::int64_t>(stepX) - xmin) * sx; }
  double y(std::int32_t stepY) const { return bottom + static_cast<double>(static_cast<std::int64_t>(stepY) - ymin) * sy; }
};

// The page of the drawing's own size (/PAPER=FIT) for the window.
DrawingPage fit_page(const core::RunOptions& options, const render::PageWindow& page);

// The page for the window and its report as whole console lines: SCALE's lines on the paper,
// "Processing plot   1, page of 120.3 x 80.0 mm" at /PAPER=FIT.
struct PlacedPage {
  DrawingPage page;
  std::vector<std::string> report;
};
PlacedPage drawing_page(const core::RunOptions& options, const render::PageWindow& page);

}  // namespace layout
