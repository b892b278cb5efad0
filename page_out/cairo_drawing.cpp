/*
 * Strokes a page's polylines into an image surface, sharing the work between threads by cutting
 * the picture into horizontal bands. The page walk feeds a sink that stores pens and points as
 * steps; each full batch is replayed by every band into its own cairo context, and a last flush
 * draws the remainder. The bands write to disjoint rows of the same pixels, so they need no lock,
 * but the image must outlive them. Cairo faults are looked at once, after all drawing is done.
 */
#include "page_out/cairo_drawing.h"

#include <algorithm>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "page_out/drawing_pens.h"
#include "page_out/polylines.h"
#include "platform/files.h"

namespace page_out {

namespace {

// Polylines are handed to the bands in batches of this many steps; a batch is all that is
// held of the drawing.
constexpr std::size_t kBatch = 1 << 16;
// Upper limit on the bands, and so on the threads started for each batch.
constexpr unsigned kMostBands = 8;

// One recorded call of the sink. pen has a meaning for Pen steps alone, x and y for Start and To.
struct Step {
  enum Kind : std::uint8_t { Pen, Start, To, End } kind;
  std::int32_t pen;
  double x, y;
};

// One band of rows of the picture, with a cairo context of its own on the same pixels.
class Band {
 public:
  Band(cairo_surface_t* image, int top, int rows, double scaleX, double scaleY, double pageHeight,
       const core::RunOptions& options)
      : options_(options) {
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // The surface borrows the image's memory from row `top` on and keeps the image's stride; cairo
    // clips to its `rows`, which keeps one band's strokes out of its neighbours' pixels.
    surface_.reset(cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(top) * stride,
                                                       CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(image),
                                                       rows, stride));
    cr_.reset(cairo_create(surface_.get()));
    cairo_t* cr = cr_.get();
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    // Page points, y upwards, to the band's pixels.
    cairo_translate(cr, 0.0, -static_cast<double>(top));
    // Cairo applies the last transform first, so a point's y becomes (pageHeight - y) * scaleY -
    // top; the top edge of the page lands on row 0 of the first band.
    cairo_scale(cr, scaleX, -scaleY);
    cairo_translate(cr, 0.0, -pageHeight);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  }

  // The path and pen stay in the context between calls, so a polyline may begin in one batch and
  // end in the next. A Pen step has to fall between polylines, because cairo takes colour and
  // width at the moment of the stroke.
  void draw(std::span<const Step> steps) {
    cairo_t* cr = cr_.get();
    for (const auto& s : steps) {
      switch (s.kind) {
        case Step::Pen: {
          const Rgb c = pen_colour(s.pen);
          cairo_set_source_rgb(cr, c.r, c.g, c.b);
          cairo_set_line_width(cr, pen_width(options_, s.pen));
          break;
        }
        case Step::Start: cairo_move_to(cr, s.x, s.y); break;
        case Step::To: cairo_line_to(cr, s.x, s.y); break;
        // One stroke a polyline: cairo strokes many small paths faster than one long one,
        // and passes over those outside the band at once.
        case Step::End: cairo_stroke(cr); break;
      }
    }
  }

  // A cairo context keeps its first error and ignores later drawing, so one status at the end
  // covers the whole band.
  cairo_status_t finish() {
    cairo_surface_flush(surface_.get());
    return cairo_status(cr_.get());
  }

 private:
  const core::RunOptions& options_;
  CairoSurface surface_;
  Cairo cr_;
};

class BandedPolylines final : public PolylineSink {
 public:
  explicit BandedPolylines(std::vector<Band>& bands) : bands_(bands) { steps_.reserve(kBatch); }

  void pen(std::int32_t outputPen) override {
    // Repeated pens are dropped to save steps; the initial -1 lets the first real pen through.
    if (outputPen == pen_) return;
    pen_ = outputPen;
    add({Step::Pen, outputPen, 0.0, 0.0});
  }
  void start(double x, double y) override { add({Step::Start, 0, x, y}); }
  void to(double x, double y) override { add({Step::To, 0, x, y}); }
  void end() override { add({Step::End, 0, 0.0, 0.0}); }

  // Every band draws the batch; the batch is then empty.
  void flush() {
    if (steps_.empty()) return;
    if (bands_.size() == 1) {
      bands_.front().draw(steps_);
    } else {
      std::vector<std::jthread> threads;
      threads.reserve(bands_.size());
      // The threads only read steps_, and the jthread destructors join them at the end of this
      // block, before the batch is cleared.
      for (auto& band : bands_) threads.emplace_back([&band, this] { band.draw(steps_); });
    }
    steps_.clear();
  }

 private:
  void add(const Step& s) {
    steps_.push_back(s);
    if (steps_.size() == kBatch) flush();
  }
  std::vector<Band>& bands_;
  std::vector<Step> steps_;
  std::int32_t pen_ = -1;
};

}  // namespace

cairo_status_t write_to_output(void* closure, const unsigned char* data, unsigned int length) {
  auto& out = *static_cast<platform::OutputFile*>(closure);
  out.write(std::span<const std::uint8_t>(data, length));
  // Cairo stops at the error status; check_cairo passes it over because the file itself keeps the
  // failure.
  return out.ok() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void draw_picture(const render::Page& page, std::string_view routine, const render::OutputContext& out,
                  const layout::DrawingPage& geometry, cairo_surface_t* image) {
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const double scaleX = width / geometry.width, scaleY = height / geometry.height;
  // Bands of at least 256 rows, one a processor up to kMostBands.
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  // A height of 1000 gives 1000 / 256 = 3 bands if there are at least three processors; a height
  // under 256 gives one, which flush() draws without a thread.
  const int count = static_cast<int>(std::clamp(static_cast<unsigned>(height / 256), 1u, std::min(processors, kMostBands)));
  std::vector<Band> bands;
  bands.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    // Each bottom is the next band's top, so no row is missed or shared: 1000 rows in 3 bands
    // split at 333 and 666.
    const int top = height * k / count, bottom = height * (k + 1) / count;
    bands.emplace_back(image, top, bottom - top, scaleX, scaleY, geometry.height, out.options);
  }
  BandedPolylines polylines(bands);
  walk_page(page, routine, out.options, geometry, polylines);
  polylines.flush();
  for (auto& band : bands) check_cairo(out.console, band.finish(), routine);
  // The pixels were changed through the bands' surfaces, so cairo must be told that this one's
  // contents are new.
  cairo_surface_mark_dirty(image);
}

void check_cairo(core::Console& console, cairo_status_t status, std::string_view routine) {
  if (status == CAIRO_STATUS_SUCCESS || status == CAIRO_STATUS_WRITE_ERROR) return;
  core::fail(console, std::string("Drawing error: ") + cairo_status_to_string(status), routine);
}

}  // namespace page_out
