/*
 * Works out where a plot lies on its page and turns its records into polylines. drawing_page picks
 * either a fixed paper with the plot scaled into its margins or a page cut to the plot's true
 * size; walk_page then maps each record through that geometry and reports pens, starts, points and
 * ends to a sink. The remaining functions give writers the pen colours and widths, short number
 * texts and the file names of later pages.
 */
#include "page_out/drawing_page.h"

#include <cmath>
#include <cstdio>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "page_out/page_writers.h"
#include "record/vector_record.h"
#include "vector_out/record_reader.h"

namespace page_out {

namespace {

// Indexed by output pen, from 0 (white) and 1 (black) to 8 (grey).
constexpr Rgb kColours[] = {
    {1.0, 1.0, 1.0}, {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0},
    {0.0, 1.0, 1.0}, {1.0, 0.0, 1.0}, {1.0, 1.0, 0.0}, {0.5, 0.5, 0.5},
};

constexpr double kDefaultWidth = 0.25 * kPointsPerMillimetre;

// Keeps the index inside kColours: negative pens become white, and pens above 8 grey.
std::int32_t colour_index(std::int32_t outputPen) { return outputPen < 0 ? 0 : (outputPen > 8 ? 8 : outputPen); }

}  // namespace

std::int32_t hundredths(double points) { return core::nearest_steps(points * kUnitsPerPoint); }

std::string short_real(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  std::string t(text);
  // Without a point the zeros are significant: "100" must not shrink to "1". With one, "1.500"
  // becomes "1.5" and "2.00" becomes "2".
  if (t.find('.') == std::string::npos) return t;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

bool fit_paper(const core::RunOptions& options) { return paper_is(options, "FIT"); }

// Gives 841 x 1190 for A3 and 1190 x 1684 for A2; any other paper name gets A4.
void paper_points(const core::RunOptions& options, double& width, double& height) {
  // A3 and A2 are A4 enlarged by the square root of two, once and twice, in whole points.
  width = 595.0;
  height = 842.0;
  if (paper_is(options, "A3")) {
    width = std::trunc(std::sqrt(2.0) * 595.0);
    height = std::trunc(std::sqrt(2.0) * 842.0);
  } else if (paper_is(options, "A2")) {
    width = 2.0 * 595.0;
    height = 2.0 * 842.0;
  }
}

// No fitting to a paper here: one plot step is 72 / stepsPerInch points times the user's scale,
// and the page grows with the plot, plus a margin on each side.
DrawingPage fit_page(const core::RunOptions& o, const PageWindow& page) {
  DrawingPage d;
  d.xmin = page.xmin;
  d.ymin = page.ymin;
  const double trueSize = 72.0 / static_cast<double>(o.stepsPerInch);
  d.sx = trueSize * static_cast<double>(o.scaleX);
  d.sy = trueSize * static_cast<double>(o.scaleY);
  d.left = d.bottom = kFitMargin;
  // Subtracted in 64 bits, as the difference of two 32-bit coordinates can overflow 32.
  d.width = static_cast<double>(static_cast<std::int64_t>(page.xmax) - page.xmin) * d.sx + 2 * kFitMargin;
  d.height = static_cast<double>(static_cast<std::int64_t>(page.ymax) - page.ymin) * d.sy + 2 * kFitMargin;
  return d;
}

DrawingPage drawing_page(vector_out::OutputContext& ctx, const PageWindow& page) {
  const auto& o = ctx.options;
  DrawingPage d;
  d.xmin = page.xmin;
  d.ymin = page.ymin;
  if (!fit_paper(o)) {
    double w = 0.0, h = 0.0;
    paper_points(o, w, h);
    const PageBox box{.left = 20, .bottom = 25, .right = static_cast<std::int32_t>(w) - 20,
                      .top = static_cast<std::int32_t>(h) - 25};
    float sy = 0.0f, sx = 1.0f;
    // With 72 dots to the inch, the scales come back in points. On A4 the box is 792 points high
    // and 555 wide.
    SCALE(ctx, sy, sx, page, box.top - box.bottom, box.right - box.left, 72);
    d.width = w;
    d.height = h;
    d.left = box.left;
    d.bottom = box.bottom;
    d.sx = sx;
    d.sy = sy;
    return d;
  }
  d = fit_page(o, page);
  char text[96];
  std::snprintf(text, sizeof text, "Processing plot %3d, page of %.1f x %.1f mm", page.page,
                d.width / kPointsPerMillimetre, d.height / kPointsPerMillimetre);
  ctx.console.new_line(text);
  return d;
}

Rgb pen_colour(std::int32_t outputPen) { return kColours[colour_index(outputPen)]; }

std::string pen_colour_text(std::int32_t outputPen) {
  const Rgb c = pen_colour(outputPen);
  // Rounds to nearest, so grey's 0.5 (127.5) becomes 128 and the text "#808080", which with its
  // final zero just fills the 8 bytes.
  auto byte = [](double v) { return static_cast<unsigned>(std::lround(v * 255.0)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

double pen_width(const core::RunOptions& options, std::int32_t outputPen) {
  if (!options.widthGiven) return kDefaultWidth;
  // dot_width counts tenths of a millimetre here: 3 gives 0.3 mm, in points.
  return 0.1 * kPointsPerMillimetre * static_cast<double>(core::dot_width(options, outputPen));
}

// The sink gets a pen first, then start, one or more points and end for each polyline; pens change
// only between polylines, and moves that lead to no draw send nothing.
void walk_page(vector_out::OutputContext& ctx, std::string_view routine, const PageWindow& page,
               const DrawingPage& g, PolylineSink& sink) {
  namespace code = pipeline::code;
  // The origin of the plot, where the end of a plot returns to.
  const double ox = g.x(0), oy = g.y(0);
  double px = ox, py = oy;  // the current point of the path
  double cx = ox, cy = oy;  // the last point of any record, where a draw after a pen change starts
  bool open = false;
  bool afterPen = false;
  auto end = [&] {
    if (open) sink.end();
    open = false;
  };
  sink.pen(1);

  vector_out::RecordReader reader(ctx, routine, page.firstRecord, page.lastRecord);
  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code == code::kAddressBase + 1) continue;
    // Codes above this one end the plot's current line and put both points back at the origin.
    if (r.code > code::kAddressBase + 1) {
      end();
      px = cx = ox, py = cy = oy;
      continue;
    }
    if (r.code >= code::kPenBase && r.code <= code::kPenBase + 16) {
      end();
      sink.pen(core::output_pen(ctx.options, r.code - code::kPenBase));
      afterPen = true;
      continue;
    }
    const double x = g.x(r.x), y = g.y(r.y);
    if (r.code == code::kDraw) {
      // A pen change ended the polyline, so the next one resumes at the last record's point. Move
      // to A, draw to B, change pen, draw to C: the second polyline runs from B to C.
      if (afterPen) px = cx, py = cy;
      if (!open) sink.start(px, py);
      open = true;
      sink.to(x, y);
      px = x, py = y;
    } else if (r.code == code::kMove) {
      end();
      px = x, py = y;
    }
    afterPen = false;
    cx = x, cy = y;
  }
  // A page may stop in the middle of a polyline, which still needs its end.
  end();
}

std::string page_file_name(std::string_view name, std::int32_t number) {
  if (number <= 1) return std::string(name);
  const auto slash = name.find_last_of('/');
  const auto dot = name.find_last_of('.');
  // A dot counts only after the last slash: page 2 of "out.d/plot" is "out.d/plot.2", and of
  // "out.d/plot.png" it is "out.d/plot.2.png".
  const bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const auto stem = hasExtension ? name.substr(0, dot) : name;
  const auto extension = hasExtension ? name.substr(dot) : std::string_view{};
  return std::string(stem) + "." + std::to_string(number) + std::string(extension);
}

}  // namespace page_out
