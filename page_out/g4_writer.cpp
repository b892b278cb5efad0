// TIFF and CALS: bitonal pages at /DPI= (300 unless given) drawn band by band as the PCL
// raster draws them, with its rows and dot widths, so that a page's pixels are the PCL raster
// of that resolution; each compressed with CCITT Group 4. TIFF puts every page into one
// multi-page file; CALS writes a Type 1 file a page, the pages after the first in
// "name-2.cal" and so on. /PAPER=FIT draws true to size on a page of the drawing's size.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "layout/paper.h"
#include "layout/scale.h"
#include "page_out/band.h"
#include "page_out/band_output.h"
#include "page_out/cals_header.h"
#include "page_out/devices.h"
#include "page_out/g4_pages.h"
#include "page_out/page_device.h"
#include "page_out/page_files.h"
#include "platform/files.h"
#include "vector_out/byte_sink.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

// Rows a page may have; a row is at most what a band holds (8191 bytes, less the margins).
constexpr std::int32_t kMaxSide = 100'000;
constexpr std::int32_t kMaxAcross = 65'000;

struct Area {
  std::int32_t length;  // rows of the paper at the resolution
  std::int32_t width;   // dots a row
};

// The PCL raster area at its three resolutions, the 300-dpi one scaled at any other, and
// enlarged as PCL does for A3 (and once more for A2).
Area paper_area(const core::RunOptions& o, std::int32_t dpi) {
  Area a{3100, 2330};
  if (dpi == 150) a = {1600, 1165};
  else if (dpi == 600) a = {6520, 4660};
  else if (dpi != 300) a = {static_cast<std::int32_t>(3100LL * dpi / 300), static_cast<std::int32_t>(2330LL * dpi / 300)};
  double f = 1.0;
  if (layout::paper_is(o, "A3")) f = std::sqrt(2.0);
  if (layout::paper_is(o, "A2")) f = 2.0;
  return {static_cast<std::int32_t>(a.length * f), static_cast<std::int32_t>(a.width * f)};
}

// The rows of each band, as they are, for the encoder on the writer's thread.
class RowCoder final : public BandCoder {
 public:
  RowCoder(G4Pages& pages, const RasterGeometry& g) : pages_(pages), g_(g) {}
  void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t>, CodedBand& out) const override {
    for (std::int32_t k = 0; k < g_.bandHeight && bandStart + k < g_.rows; ++k) out.write(band.row(k, g_.rowBytes));
  }
  void write(const CodedBand& band) override {
    const auto B = static_cast<std::size_t>(g_.rowBytes);
    for (std::size_t at = 0; at + B <= band.bytes.size(); at += B) ok_ = pages_.write_row(std::span(band.bytes).subspan(at, B)) && ok_;
  }
  bool ok() const { return ok_; }

 private:
  G4Pages& pages_;
  RasterGeometry g_;
  bool ok_ = true;
};

class G4Device final : public FileDevice {
 public:
  G4Device(const render::OutputContext& out, bool cals) : FileDevice(out), cals_(cals) {}
  std::string_view routine() const override { return cals_ ? "CCCALS" : "CCTIFF"; }

  void page(const render::Page& p) override {
    const auto& o = out_.options;
    const std::int32_t dpi = o.resolutionGiven ? o.resolutionX : 300;
    const bool fit = layout::fit_paper(o);
    const auto& w = p.window();
    Area a = paper_area(o, dpi);
    core::RunOptions trueSize = o;
    if (fit) trueSize.scaleGiven = true;
    const auto s = layout::SCALE(trueSize, w, a.width - 18, a.length - 18, static_cast<std::int16_t>(dpi));
    report(out_.console, s.report);
    if (fit || o.scaleGiven) {
      // The drawing's own size, a margin of 9 dots on each side.
      const double along = std::ceil(static_cast<double>(vector_out::offset(w.xmax, w.xmin)) * std::fabs(s.sx)) + 18;
      const double across = std::ceil(static_cast<double>(vector_out::offset(w.ymax, w.ymin)) * std::fabs(s.sy)) + 18;
      if (fit) a = {static_cast<std::int32_t>(std::min(along, 1e9)), static_cast<std::int32_t>(std::min(across, 1e9))};
    }
    if (a.length > kMaxSide || a.width > kMaxAcross) too_large(a);
    const auto g = raster_geometry(w, s.sx, s.sy, a.length, a.width);

    if (cals_ && p.window().page > 1 && out_.options.outputFilePath == "-") {
      core::fail(out_.console, "CALS writes one page a file: several pages cannot go to /FILE=-", routine());
    }
    // TIFF gathers its pages in one file, written out at the end; a CALS file is one page.
    std::unique_ptr<G4Pages> own;
    if (cals_ || !tiff_) own = std::make_unique<G4Pages>();
    G4Pages& pages = cals_ ? *own : (tiff_ ? *tiff_ : *(tiff_ = std::move(own)));
    const G4Page page{.width = g.rowBytes * 8, .height = g.rows, .dpiX = dpi, .dpiY = dpi, .oneStrip = cals_};
    if (!pages.begin_page(page)) encoder_failed();
    out_.console.new_line("  0.0%");
    RowCoder coder(pages, g);
    run_bands(out_, p, s.sy, s.sx, g, coder);
    if (!coder.ok() || !pages.end_page()) encoder_failed();
    if (cals_) write_cals(p, page, pages);
  }

  void finish() override {
    if (!cals_ && tiff_) {
      vector_out::ByteSink sink(out_.output, out_.console, routine());
      if (!tiff_->copy_file([&](std::span<const std::uint8_t> b) {
            sink.write(b);
            return true;
          }))
        encoder_failed();
      sink.flush();
    }
    FileDevice::finish();
  }

 private:
  [[noreturn]] void too_large(const Area& a) const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "Page of %d x %d pixels too large, at most %d x %d: lower /DPI=<dpi> or /SCALE=", a.width,
                  a.length, kMaxAcross, kMaxSide);
    core::fail(out_.console, text, routine());
  }
  [[noreturn]] void encoder_failed() const {
    core::fail(out_.console, "Write error temporary page file", routine());
  }

  void write_cals(const render::Page& p, const G4Page& page, G4Pages& pages) {
    PageFile file(out_, p.window().page, routine());
    vector_out::ByteSink sink(file.output(), out_.console, routine());
    const std::string figure = std::to_string(p.window().page);
    sink.write(cals_header({.source = out_.options.inputFileName, .figure = figure, .width = page.width,
                            .height = page.height, .dpi = page.dpiX}));
    if (!pages.copy_first_strip([&](std::span<const std::uint8_t> b) {
          sink.write(b);
          return true;
        }))
      encoder_failed();
    sink.flush();
    file.complete();
  }

  bool cals_;
  std::unique_ptr<G4Pages> tiff_;
};

}  // namespace

std::unique_ptr<render::PlotDevice> tiff_device(const render::DeviceRequest& request) {
  return std::make_unique<G4Device>(request.out, false);
}
std::unique_ptr<render::PlotDevice> cals_device(const render::DeviceRequest& request) {
  return std::make_unique<G4Device>(request.out, true);
}

}  // namespace page_out
