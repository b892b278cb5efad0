// The pages of PDF, SVG and PNG on real paper: the sheets of ISO 216 (A4 to A0) and of
// ANSI/ASME Y14.1 (Letter, Legal, Tabloid), turned to landscape when the drawing is wider than
// tall, the drawing fitted as PostScript fits it (the same margins on the turned sheet) and
// centred. /PAPER=FIT keeps the page of the drawing's own size.
#pragma once

#include <optional>
#include <string_view>

#include "layout/drawing_page.h"

namespace layout {

// A sheet in points, portrait (width at most height).
struct Sheet {
  std::string_view name;
  double width = 0.0;
  double height = 0.0;
};

// The sheet of a /PAPER= name, none for a name that is not a sheet (FIT).
std::optional<Sheet> sheet_named(std::string_view name);

// A fit that enlarges the drawing more than this prints a line saying so.
inline constexpr double kNotedEnlargement = 4.0;

// The page for the window and its report: SCALE's lines, and "Drawing enlarged 78.3 times to
// fit the paper" after them when the fit enlarges more than 4 times.
PlacedPage sheet_page(const core::RunOptions& options, const render::PageWindow& page);

}  // namespace layout
