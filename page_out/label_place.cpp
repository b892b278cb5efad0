#include "page_out/label_place.h"

#include <cmath>

namespace page_out {

namespace {

// A character higher than this many points (about 35 km) is no text a reader could show.
constexpr double kLargestSize = 1e8;

}  // namespace

std::optional<PlacedLabel> place_label(const record::Label& l, const layout::DrawingPage& g) {
  const double ux = std::cos(l.angle) * g.sx, uy = std::sin(l.angle) * g.sy;
  const double length = std::hypot(ux, uy);
  const double size = l.height * std::fabs(g.sy);
  if (!(length > 0.0) || !(size > 0.0) || !(size < kLargestSize)) return std::nullopt;
  return PlacedLabel{.x = g.x(l.x), .y = g.y(l.y), .size = size, .ex = ux / length, .ey = uy / length};
}

}  // namespace page_out
