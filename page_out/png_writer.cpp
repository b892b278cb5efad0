// PNG: one anti-aliased picture a page at /DPI= (150 dpi unless given), white background,
// drawn by cairo's image surface, with its resolution and the plot file's name as its title;
// pages after the first go to files of their own.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "archive/png_chunks.h"
#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/cairo_drawing.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/page_device.h"
#include "page_out/page_files.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCPNG";

// cairo's PNG stream into the output, with chunks of our own after the header.
struct ChunkedStream {
  platform::OutputFile& output;
  std::string chunks;
  std::size_t seen = 0;

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto& s = *static_cast<ChunkedStream*>(closure);
    if (s.seen < archive::kPngHeaderLength && s.seen + length >= archive::kPngHeaderLength) {
      const auto head = static_cast<unsigned int>(archive::kPngHeaderLength - s.seen);
      s.seen += length;
      if (write_to_output(&s.output, data, head) != CAIRO_STATUS_SUCCESS) return CAIRO_STATUS_WRITE_ERROR;
      if (write_to_output(&s.output, reinterpret_cast<const unsigned char*>(s.chunks.data()),
                          static_cast<unsigned int>(s.chunks.size())) != CAIRO_STATUS_SUCCESS)
        return CAIRO_STATUS_WRITE_ERROR;
      return write_to_output(&s.output, data + head, length - head);
    }
    s.seen += length;
    return write_to_output(&s.output, data, length);
  }
};

class PngDevice final : public FileDevice {
 public:
  using FileDevice::FileDevice;
  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    PageFile file(out_, p.window().page, kRoutine);
    const layout::DrawingPage geometry = placed_sheet(out_, p.window());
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
    ChunkedStream stream{.output = file.output(),
                         .chunks = archive::png_resolution(dpiX, dpiY) + archive::png_title(document_title(out_.options))};
    const auto status = cairo_surface_write_to_png_stream(surface.get(), ChunkedStream::write, &stream);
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
