// PNG: one anti-aliased picture a page at /DPI= (150 dpi unless given), white background,
// drawn by cairo's image surface; pages after the first go to files of their own.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/cairo_drawing.h"
#include "page_out/devices.h"
#include "page_out/page_device.h"
#include "page_out/page_files.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPNG";

class PngDevice final : public FileDevice {
 public:
  using FileDevice::FileDevice;
  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    PageFile file(out_, p.window().page, kRoutine);
    const layout::DrawingPage geometry = placed_page(out_, p.window());
    const double dpiX = out_.options.resolutionX, dpiY = out_.options.resolutionY;
    const auto columns = core::nearest_wide(geometry.width / 72.0 * dpiX);
    const auto rows = core::nearest_wide(geometry.height / 72.0 * dpiY);
    if (columns < 1 || rows < 1 || columns > kMaxPixels || rows > kMaxPixels) {
      char text[160];
      std::snprintf(text, sizeof text, "Page of %lld x %lld pixels too large, at most %d on a side: lower /DPI=<dpi>",
                    static_cast<long long>(columns), static_cast<long long>(rows), kMaxPixels);
      core::fail(out_.console, text, kRoutine);
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns), static_cast<int>(rows)));
    check_cairo(out_.console, cairo_surface_status(surface.get()), kRoutine);
    draw_picture(p, kRoutine, out_, geometry, surface.get());
    const auto status = cairo_surface_write_to_png_stream(surface.get(), write_to_output, &file.output());
    check_cairo(out_.console, status, kRoutine);
    file.complete();
  }

  static constexpr int kMaxPixels = 20000;
};

}  // namespace

std::unique_ptr<render::PlotDevice> png_device(const render::DeviceRequest& request) {
  return std::make_unique<PngDevice>(request.out);
}

}  // namespace page_out
