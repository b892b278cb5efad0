/*
 * Computes the viewer's scale and offsets. Each change of view sets the scale first and then
 * derives left and top from a plot point that is to land on a chosen pixel; zooming and panning
 * end in keep_on_page, which may shift the result. Rows grow downwards while y grows upwards, so
 * top has the opposite sign to left throughout.
 */
#include "preview/view_transform.h"

#include <algorithm>
#include <cmath>

namespace preview {
namespace {

// At least one pixel, so a window smaller than its margins still gives a positive scale.
double usable(int size, int margin) { return std::max(1.0, static_cast<double>(size - 2 * margin)); }

double fitted_scale(const PlotBox& page, const ViewArea& area) {
  const double w = std::max(1.0, page.xmax - page.xmin);
  const double h = std::max(1.0, page.ymax - page.ymin);
  // The tighter axis decides: 10000 by 5000 steps in 1280 by 960 pixels, with margin 16 and 20
  // status rows, gives min(1248 / 10000, 908 / 5000) = 0.1248.
  const double s = std::min(usable(area.width, area.margin) / w, usable(area.height - area.status, area.margin) / h);
  return std::min(s, kLargestScale);
}

// The middle of the page area (above the status line) in window pixels.
double middle_column(const ViewArea& area) { return area.width / 2.0; }
double middle_row(const ViewArea& area) { return (area.height - area.status) / 2.0; }

}  // namespace

ViewTransform fit(const PlotBox& page, const ViewArea& area) {
  ViewTransform t;
  t.scale = fitted_scale(page, area);
  const double cx = (page.xmin + page.xmax) / 2.0, cy = (page.ymin + page.ymax) / 2.0;
  t.left = cx - middle_column(area) / t.scale;
  t.top = cy + middle_row(area) / t.scale;
  return t;
}

double smallest_scale(const PlotBox& page, const ViewArea& area) { return fitted_scale(page, area) / 8.0; }

double zoom_factor(const ViewTransform& t, const PlotBox& page, const ViewArea& area) {
  return t.scale / fitted_scale(page, area);
}

void keep_on_page(ViewTransform& t, const PlotBox& page, const ViewArea& area) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow.
  const double cx = std::clamp(t.x(middle_column(area)), page.xmin, std::max(page.xmin, page.xmax));
  const double cy = std::clamp(t.y(middle_row(area)), page.ymin, std::max(page.ymin, page.ymax));
  t.left = cx - middle_column(area) / t.scale;
  t.top = cy + middle_row(area) / t.scale;
}

void zoom_about(ViewTransform& t, double factor, double column, double row, const PlotBox& page,
                const ViewArea& area) {
  // Written as a negation so that NaN is turned away too.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  // The point must be read before the scale changes, or it would not be the one under the cursor.
  const double x = t.x(column), y = t.y(row);
  t.scale = std::clamp(t.scale * factor, smallest_scale(page, area), std::max(kLargestScale, fitted_scale(page, area)));
  t.left = x - column / t.scale;
  t.top = y + row / t.scale;
  keep_on_page(t, page, area);
}

void pan(ViewTransform& t, double dx, double dy, const PlotBox& page, const ViewArea& area) {
  t.left -= dx / t.scale;
  t.top += dy / t.scale;
  keep_on_page(t, page, area);
}

void zoom_to(ViewTransform& t, double c0, double r0, double c1, double r1, const PlotBox& page, const ViewArea& area) {
  const double w = std::abs(c1 - c0), h = std::abs(r1 - r0);
  if (w < 1 && h < 1) return;
  // A rectangle of 320 by 470 in that window gives min(1280 / 320, 940 / 470) = 2, so all of it
  // stays visible.
  const double factor = std::min(usable(area.width, 0) / std::max(w, 1.0),
                                 usable(area.height - area.status, 0) / std::max(h, 1.0));
  const double x = t.x((c0 + c1) / 2), y = t.y((r0 + r1) / 2);
  t.scale = std::clamp(t.scale * factor, smallest_scale(page, area), std::max(kLargestScale, fitted_scale(page, area)));
  t.left = x - middle_column(area) / t.scale;
  t.top = y + middle_row(area) / t.scale;
  keep_on_page(t, page, area);
}

PlotBox visible(const ViewTransform& t, const ViewArea& area) {
  // The full height is used, so the rows behind the status line count as visible.
  return {t.x(0), t.y(area.height), t.x(area.width), t.y(0)};
}

}  // namespace preview
