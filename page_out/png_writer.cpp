// PNG: one anti-aliased picture a page at /DPI= (150 dpi unless given), white background,
// drawn by paint's stroke rasterizer in stripes on all cores, with the pen colours and widths
// of the drawing formats, round caps and joins; the resolution and the plot file's name as its
// title are in the file. Pages after the first go to files of their own.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "archive/png_chunks.h"
#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/drawing_pens.h"
#include "page_out/page_device.h"
#include "page_out/page_files.h"
#include "page_out/pixel_budget.h"
#include "page_out/png_size.h"
#include "page_out/polylines.h"
#include "page_out/worker_pool.h"
#include "paint/band_painter.h"
#include "paint/png.h"
#include "platform/files.h"

namespace page_out {

namespace {

// Turns each page into a cairo image surface, sized from the page geometry and the two
// resolutions, and streams it as PNG into that page's own output. The order is fixed: open the
// file, check the pixel size, draw, encode, then complete the file.
constexpr const char* kRoutine = "CCPNG";

paint::Rgb rgb_of(std::int32_t outputPen) {
  const Rgb c = pen_colour(outputPen);
  auto byte = [](double v) { return static_cast<paint::Rgb>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The page's polylines, in page points with y upwards, as strokes on the picture's pixels.
class PaintedPolylines final : public PolylineSink {
 public:
  PaintedPolylines(paint::BandPainter& painter, const core::RunOptions& options, const layout::DrawingPage& page,
                   double scaleX, double scaleY)
      : painter_(painter), options_(options), height_(page.height), scaleX_(scaleX), scaleY_(scaleY) {}

  void pen(std::int32_t outputPen) override {
    // The pen's width in points; across and along the rows the resolutions may differ.
    painter_.pen(pen_width(options_, outputPen) * 0.5 * (scaleX_ + scaleY_), rgb_of(outputPen));
  }
  void start(double x, double y) override { painter_.move_to(x * scaleX_, (height_ - y) * scaleY_); }
  void to(double x, double y) override { painter_.line_to(x * scaleX_, (height_ - y) * scaleY_); }
  void end() override {}

 private:
  paint::BandPainter& painter_;
  const core::RunOptions& options_;
  double height_, scaleX_, scaleY_;
};

class PngDevice final : public FileDevice {
 public:
  using FileDevice::FileDevice;
  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    PageFile file(out_, p.window().page, kRoutine);
    const layout::DrawingPage geometry = placed_sheet(out_, p.window());
    const auto [dpiX, dpiY] = png_resolution(out_.options, geometry.width, geometry.height);
    const auto columns = core::nearest_wide(geometry.width / 72.0 * dpiX);
    const auto rows = core::nearest_wide(geometry.height / 72.0 * dpiY);
    if (columns < 1 || rows < 1 || columns > kMaxPixels || rows > kMaxPixels) {
      char text[160];
      std::snprintf(text, sizeof text, "Page of %lld x %lld pixels too large, at most %d on a side: lower /DPI=<dpi>",
                    static_cast<long long>(columns), static_cast<long long>(rows), kMaxPixels);
      core::fail(out_.console, text, kRoutine);
    }
    budget_.take(out_.console, columns, rows, kRoutine);
    paint::Canvas canvas(static_cast<int>(columns), static_cast<int>(rows));
    const int threads = pool_threads(out_.options.rasterThreads);
    {
      paint::BandPainter painter(canvas.pixels(), threads);
      PaintedPolylines polylines(painter, out_.options, geometry, static_cast<double>(columns) / geometry.width,
                                 static_cast<double>(rows) / geometry.height);
      walk_page(p, kRoutine, out_.options, geometry, polylines);
      painter.finish();
    }
    platform::OutputFile& output = file.output();
    // The title goes right after the header, in tEXt or, beyond ISO 8859-1, in iTXt.
    const std::string title = archive::png_title(document_title(out_.options));
    std::size_t seen = 0;
    auto put = [&](std::span<const std::uint8_t> bytes) {
      if (seen < archive::kPngHeaderLength && seen + bytes.size() >= archive::kPngHeaderLength) {
        const std::size_t head = archive::kPngHeaderLength - seen;
        output.write(bytes.first(head));
        output.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(title.data()), title.size()));
        bytes = bytes.subspan(head);
        seen = archive::kPngHeaderLength;
      }
      seen += bytes.size();
      output.write(bytes);
    };
    paint::write_png(canvas.view(), {.dpiX = dpiX, .dpiY = dpiY, .texts = {}, .level = 6, .threads = threads}, put);
    file.complete();
  }

  // Limits each side, not the area: 20000 x 20000 pixels at 4 bytes each is 1.6 GB.
  static constexpr int kMaxPixels = 20000;

 private:
  PixelBudget budget_{out_.console};
};

}  // namespace

std::unique_ptr<render::PlotDevice> png_device(const render::DeviceRequest& request) {
  return std::make_unique<PngDevice>(request.out);
}

}  // namespace page_out
