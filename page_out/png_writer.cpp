// PNG: one anti-aliased picture a page at /DPI= (150 dpi unless given), white background,
// drawn by cairo's image surface; pages after the first go to files of their own.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "page_out/cairo_drawing.h"
#include "page_out/page_files.h"
#include "page_out/page_writers.h"
#include "page_out/png_size.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPNG";

class PngWriter final : public FilePageWriter {
 public:
  using FilePageWriter::FilePageWriter;

  void page(const PageWindow& p) override {
    PageFile file(ctx_, "PNG output file: ", p.page, kRoutine);
    const DrawingPage geometry = drawing_page(ctx_, p);
    const auto [dpiX, dpiY] = png_resolution(ctx_.options, geometry.width, geometry.height);
    const auto columns = core::nearest_wide(geometry.width / 72.0 * dpiX);
    const auto rows = core::nearest_wide(geometry.height / 72.0 * dpiY);
    if (columns < 1 || rows < 1 || columns > kMaxPixels || rows > kMaxPixels) {
      char text[160];
      std::snprintf(text, sizeof text, "Page of %lld x %lld pixels too large, at most %d on a side: lower /DPI=<dpi>",
                    static_cast<long long>(columns), static_cast<long long>(rows), kMaxPixels);
      core::fail(ctx_.console, text, kRoutine);
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns), static_cast<int>(rows)));
    check_cairo(ctx_, cairo_surface_status(surface.get()), kRoutine);
    draw_picture(ctx_, kRoutine, p, geometry, surface.get());
    const auto status = cairo_surface_write_to_png_stream(surface.get(), write_to_output, &file.output());
    check_cairo(ctx_, status, kRoutine);
    file.complete();
  }

  static constexpr int kMaxPixels = 20000;
};

}  // namespace

std::unique_ptr<PageWriter> png_pages(vector_out::OutputContext& ctx) { return std::make_unique<PngWriter>(ctx); }

}  // namespace page_out
