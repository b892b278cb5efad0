/*
 * Puts a drawing on a named sheet. sheet_page looks the paper name up, turns the sheet to suit the
 * drawing's shape, has SCALE fit the window inside the margins and then centres the result. A name
 * outside the table goes to drawing_page instead, which is how FIT keeps its own page size.
 */
#include "layout/sheet.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/run_options.h"
#include "layout/paper.h"
#include "layout/scale.h"

namespace layout {

namespace {

constexpr double mm(double millimetres) { return millimetres * kPointsPerMillimetre; }
constexpr double inches(double in) { return in * 72.0; }

constexpr Sheet kSheets[] = {
    {"A4", mm(210), mm(297)},      {"A3", mm(297), mm(420)},           {"A2", mm(420), mm(594)},
    {"A1", mm(594), mm(841)},      {"A0", mm(841), mm(1189)},          {"LETTER", inches(8.5), inches(11)},
    {"LEGAL", inches(8.5), inches(14)}, {"TABLOID", inches(11), inches(17)},
};

// The margins of the PostScript page box on a portrait sheet: 20 points left and right, 25
// at the bottom and top.
constexpr double kSideMargin = 20.0;
constexpr double kEndMargin = 25.0;

}  // namespace

std::optional<Sheet> sheet_named(std::string_view name) {
  for (const auto& s : kSheets)
    if (s.name == name) return s;
  return std::nullopt;
}

PlacedPage sheet_page(const core::RunOptions& o, const render::PageWindow& page) {
  const auto sheet = sheet_named(paper_name(o));
  if (!sheet) return drawing_page(o, page);
  PlacedPage placed;
  DrawingPage& d = placed.page;
  const double dx = static_cast<double>(static_cast<std::int64_t>(page.xmax) - page.xmin);
  const double dy = static_cast<double>(static_cast<std::int64_t>(page.ymax) - page.ymin);
  // The factors count by magnitude, so a negative one does not change the orientation; a drawing
  // with equal sides stays portrait.
  const bool landscape = dx * std::fabs(static_cast<double>(o.scaleX)) > dy * std::fabs(static_cast<double>(o.scaleY));
  d.width = landscape ? sheet->height : sheet->width;
  d.height = landscape ? sheet->width : sheet->height;
  // The margins turn with the sheet: landscape A4, 841.9 by 595.3 points, loses 25 at left and
  // right and 20 at bottom and top, which leaves 791 by 555 whole points.
  const double marginX = landscape ? kEndMargin : kSideMargin;
  const double marginY = landscape ? kSideMargin : kEndMargin;
  Scaling s = SCALE(o, page, static_cast<std::int32_t>(d.height - 2 * marginY),
                    static_cast<std::int32_t>(d.width - 2 * marginX), 72);
  d.xmin = page.xmin;
  d.ymin = page.ymin;
  d.sx = s.sx;
  d.sy = s.sy;
  // Centred: the drawing's middle at the page's middle.
  d.left = (d.width - dx * d.sx) / 2.0;
  // This also holds for a zero extent, which lands on the middle line, and for a negative sy,
  // where ymin lies above the middle and the drawing runs downwards.
  d.bottom = (d.height - dy * d.sy) / 2.0;
  placed.report = std::move(s.report);
  // 1000 steps an inch at sy 0.36 is 5.0 times true size, enough for the note; a scale given by
  // the user never prints it.
  const double enlargement = static_cast<double>(o.stepsPerInch) * static_cast<double>(s.sy) / 72.0;
  if (!o.scaleGiven && enlargement > kNotedEnlargement) {
    char text[96];
    std::snprintf(text, sizeof text, "Drawing enlarged %.1f times to fit the paper", enlargement);
    placed.report.emplace_back(text);
  }
  return placed;
}

}  // namespace layout
