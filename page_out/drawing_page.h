// What the PDF, SVG and PNG writers share: the page of a drawing in points (fitted to the
// paper as PostScript is, or the drawing's own size at /PAPER=FIT), the pens (PostScript
// colours, widths in tenths of a millimetre) and the walk over a page's records as polylines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "page_out/page_window.h"
#include "vector_out/output_context.h"

namespace core {
struct RunOptions;
}

namespace page_out {

// Margin around the drawing on a /PAPER=FIT page, in points (5 mm).
inline constexpr double kFitMargin = 72.0 * 5.0 / 25.4;
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The page of one drawing in points, origin at the lower left corner, y upwards.
struct DrawingPage {
  double width = 0.0;   // the page (media) size
  double height = 0.0;
  double left = 0.0;    // where plot point (xmin, ymin) lies on the page
  double bottom = 0.0;
  double sx = 0.0;      // points per plotter step
  double sy = 0.0;
  std::int32_t xmin = 0;
  std::int32_t ymin = 0;

  double x(std::int32_t stepX) const { return left + static_cast<double>(static_cast<std::int64_t>(stepX) - xmin) * sx; }
  double y(std::int32_t stepY) const { return bottom + static_cast<double>(static_cast<std::int64_t>(stepY) - ymin) * sy; }
};

// The unit of the PDF and SVG coordinates: 1/100 mm, integers, as fine as a pen plotter's steps.
inline constexpr double kUnitsPerPoint = 100.0 / kPointsPerMillimetre;
std::int32_t hundredths(double points);
// A real with up to `decimals` decimals and no trailing zeros: "210", "148.5", "0.0283464567".
std::string short_real(double v, int decimals);

// Whether the page is the drawing's own size (/PAPER=FIT).
bool fit_paper(const core::RunOptions& options);

// The page size in points for /PAPER=A4, A3 or A2.
void paper_points(const core::RunOptions& options, double& width, double& height);

// The page of the drawing's own size (/PAPER=FIT) for the window, printing nothing.
DrawingPage fit_page(const core::RunOptions& options, const PageWindow& page);

// The page for the window; prints the "Processing plot" line (and, when fitted to the paper,
// the scaling factor) as the PostScript writer does.
DrawingPage drawing_page(vector_out::OutputContext& ctx, const PageWindow& page);

struct Rgb {
  double r = 0.0, g = 0.0, b = 0.0;
};
// The PostScript colour of an output pen; pen 9 takes the colour of pen 8.
Rgb pen_colour(std::int32_t outputPen);
// "#rrggbb" of the same colour.
std::string pen_colour_text(std::int32_t outputPen);
// Line width in points: 0.25 mm, or the /WIDTH= digit in tenths of a millimetre.
double pen_width(const core::RunOptions& options, std::int32_t outputPen);

// What the walk hands out: polylines in page points, each in one pen.
class PolylineSink {
 public:
  virtual ~PolylineSink() = default;
  // The pen of the following polylines (an output pen, 0 to 9).
  virtual void pen(std::int32_t outputPen) = 0;
  virtual void start(double x, double y) = 0;
  virtual void to(double x, double y) = 0;
  virtual void end() = 0;
};

// Reads the page's records and hands them out as polylines, with the geometry of the
// PostScript page body: a pen change and a move end the polyline, a draw after a pen change
// starts at the last point, the end of a plot goes back to the origin. The first pen is
// output pen 1 (black) until the records select one.
void walk_page(vector_out::OutputContext& ctx, std::string_view routine, const PageWindow& page,
               const DrawingPage& geometry, PolylineSink& sink);

// The file of page `number` of a format written one document a page: the name itself for
// page 1, "name.2.ext", "name.3.ext", ... after it. A name of DOS form has one dot at most, so
// no output named after such an input (or given in such a form) is ever a page of another.
std::string page_file_name(std::string_view name, std::int32_t number);

}  // namespace page_out
