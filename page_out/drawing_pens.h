// The pens and units of the PDF, SVG and PNG drawings: PostScript colours, widths in tenths
// of a millimetre, coordinates in 1/100 mm.
#pragma once

#include <cstdint>
#include <string>

#include "layout/drawing_page.h"

namespace core {
struct RunOptions;
}

namespace page_out {

// The unit of the PDF and SVG coordinates: 1/100 mm, integers, as fine as a pen plotter's steps.
inline constexpr double kUnitsPerPoint = 100.0 / layout::kPointsPerMillimetre;
std::int32_t hundredths(double points);
// A real with up to `decimals` decimals and no trailing zeros: "210", "148.5", "0.0283464567".
std::string short_real(double v, int decimals);

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;
};
// The PostScript colour of an output pen; pen 9 takes the colour of pen 8.
Rgb pen_colour(std::int32_t outputPen);
// "#rrggbb" of the same colour.
std::string pen_colour_text(std::int32_t outputPen);
// Line width in points: 0.25 mm, or the /WIDTH= digit in tenths of a millimetre.
double pen_width(const core::RunOptions& options, std::int32_t outputPen);

}  // namespace page_out
