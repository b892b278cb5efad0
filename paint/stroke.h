// One anti-aliased stroke: a segment in pixel coordinates (pixel centres at .5) drawn with a
// width, round at both ends, so a polyline's strokes meet in round joins. A pixel's coverage
// is that of a capsule: the distance from its centre to the segment against half the width,
// falling from full to nothing over one pixel. Hairlines are drawn one pixel wide.
#pragma once

#include <optional>

#include "paint/pixels.h"

namespace paint {

struct Stroke {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float reach = 1;  // half the width plus half a pixel: where coverage has fallen to nothing
  Rgb rgb = 0;
  bool operator==(const Stroke&) const = default;
};

// Strokes at most this wide (in pixels); wider ones are drawn this wide.
constexpr double kWidestStroke = 100000;

// The segment cut to what can reach into a picture of `width` x `height` pixels, as a stroke;
// nothing when no pixel of the picture is touched, or when a coordinate is not a finite
// number. Widths below one pixel (and NaN) draw one pixel wide.
std::optional<Stroke> make_stroke(double x0, double y0, double x1, double y1, double lineWidth, Rgb rgb,
                                  int width, int height);

// Blends the stroke into the rows from `top` up to `bottom` of the picture (a stroke made for a
// picture of that size). A pixel's colour depends only on the strokes drawn over it and their
// order, never on how the rows are cut into bands.
void draw_stroke(const Pixels& pixels, const Stroke& s, int top, int bottom);

}  // namespace paint
