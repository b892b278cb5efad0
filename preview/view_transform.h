// Where the viewer shows the page: plot steps (x to the right, y up) to window pixels (x to the
// right, y down) at one scale for both axes. Zoom keeps the point under the cursor where it is,
// fit shows the whole page, and pan and zoom stop where the page would be lost.
#pragma once

namespace preview {

// A rectangle of the plot in steps.
struct PlotBox {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

class ViewTransform {
 public:
  // The plot point at the window's top left corner and the pixels per step.
  double left = 0;
  double top = 0;
  double scale = 1;

  double column(double x) const { return (x - left) * scale; }
  double row(double y) const { return (top - y) * scale; }
  double x(double column) const { return left + column / scale; }
  double y(double row) const { return top - row / scale; }
  bool operator==(const ViewTransform&) const = default;
};

// The area of the window the page is fitted into: the window less a margin and the status line.
struct ViewArea {
  int width = 0;
  int height = 0;  // the window's, the status line included
  int margin = 0;
  int status = 0;  // rows of the status line at the bottom
};

// The whole page in the middle of the area, as large as it fits.
ViewTransform fit(const PlotBox& page, const ViewArea& area);
// Scale limits: an eighth of the fitted scale out, 64 pixels per step in.
double smallest_scale(const PlotBox& page, const ViewArea& area);
constexpr double kLargestScale = 64.0;

// Zoom by `factor` about the window point (column, row): the plot point under it stays under
// it, unless a scale or pan limit moves it.
void zoom_about(ViewTransform& t, double factor, double column, double row, const PlotBox& page,
                const ViewArea& area);
// Moves the picture by (dx, dy) pixels.
void pan(ViewTransform& t, double dx, double dy, const PlotBox& page, const ViewArea& area);
// Shows the window rectangle between the two corners as large as it fits.
void zoom_to(ViewTransform& t, double c0, double r0, double c1, double r1, const PlotBox& page, const ViewArea& area);
// The pan limit: the middle of the window stays on the page.
void keep_on_page(ViewTransform& t, const PlotBox& page, const ViewArea& area);
// The zoom factor against the fitted view.
double zoom_factor(const ViewTransform& t, const PlotBox& page, const ViewArea& area);
// The plot part the window shows.
PlotBox visible(const ViewTransform& t, const ViewArea& area);

}  // namespace preview
