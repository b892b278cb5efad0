/*
 * Turns output pen numbers into colours and line widths, and page points into the integers and
 * short decimals a drawing is written with. Both colour functions go through one clamped table
 * lookup, so a pen has the same colour as numbers and as text.
 */
#include "page_out/drawing_pens.h"

#include <cmath>
#include <cstdio>

#include "core/rounding.h"
#include "core/run_options.h"

namespace page_out {

namespace {

constexpr Rgb kColours[] = {
    {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0},
    {0.0, 1.0, 1.0}, {1.0, 0.0, 1.0}, {1.0, 1.0, 0.0}, {0.5, 0.5, 0.5},
};

constexpr double kDefaultWidth = 0.25 * layout::kPointsPerMillimetre;

std::int32_t colour_index(std::int32_t outputPen) { return outputPen < 0 ? 0 : (outputPen > 8 ? 8 : outputPen); }

}  // namespace

std::int32_t hundredths(double points) { return core::nearest_steps(points * kUnitsPerPoint); }

std::string short_real(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string t(text);
  // Without a point, as with decimals 0, the zeros of "210" are digits and must stay.
  if (t.find('.') == std::string::npos) return t;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

Rgb pen_colour(std::int32_t outputPen) { return kColours[colour_index(outputPen)]; }

std::string pen_colour_text(std::int32_t outputPen) {
  const Rgb c = pen_colour(outputPen);
  // Halves round away from zero: 0.5 gives 127.5, then 128, so pen 8 is "#808080".
  auto byte = [](double v) { return static_cast<unsigned>(std::lround(v * 255.0)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

double pen_width(const core::RunOptions& options, std::int32_t outputPen) {
  if (!options.widthGiven) return kDefaultWidth;
  return 0.1 * layout::kPointsPerMillimetre * static_cast<double>(core::dot_width(options, outputPen));
}

}  // namespace page_out
