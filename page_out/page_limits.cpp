/*
 * Holds the page's width and height and the window's corner coordinates, as placed on the page,
 * against one limit in points, and goes on to the message in millimetres only when one of them is
 * beyond it.
 */
#include "page_out/page_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/fatal_stop.h"

namespace page_out {

void check_page_fits(const render::OutputContext& out, std::string_view routine, std::string_view format,
                     const render::PageWindow& page, const layout::DrawingPage& g, double largest) {
  bool fits = true;
  for (const double v : {g.width, g.height, g.x(page.xmin), g.x(page.xmax), g.y(page.ymin), g.y(page.ymax)}) {
    // The limit itself passes and sign is ignored, so at 150000 both 150000 and -150000 fit; NaN
    // and infinity never do.
    fits = fits && std::isfinite(v) && std::fabs(v) <= largest;
  }
  if (fits) return;
  const auto mm = [](double points) { return std::fabs(points) / layout::kPointsPerMillimetre; };
  const double reach = std::max({mm(g.width), mm(g.height), mm(g.x(page.xmin)), mm(g.x(page.xmax)),
                                 mm(g.y(page.ymin)), mm(g.y(page.ymax))});
  char text[200];
  // A string_view need not end in a zero byte, so its length is passed along.
  std::snprintf(text, sizeof text, "Drawing of %.4g mm too large for %.*s, at most %.0f mm: lower /SCALE=", reach,
                static_cast<int>(format.size()), format.data(), largest / layout::kPointsPerMillimetre);
  core::fail(out.console, text, routine);
}

}  // namespace page_out
