// Where the text of a symbol string lies on a drawing page: its start, its character height
// and its direction in page points, as the page's scale factors take them.
#pragma once

#include <optional>

#include "layout/drawing_page.h"
#include "record/label.h"

namespace page_out {

struct PlacedLabel {
  double x = 0.0, y = 0.0;    // the start of the string's baseline, in points
  double size = 0.0;          // the character height in points
  double ex = 1.0, ey = 0.0;  // the unit direction of the string on the page (y upwards)
};

// None for a string of no height or no direction on the page (a scale factor of 0), or of a
// height beyond any page.
std::optional<PlacedLabel> place_label(const record::Label& label, const layout::DrawingPage& page);

}  // namespace page_out
