// PCL raster pages: every page is one job of reset, raster area, raster rows (as they are, or
// with the shortest of compression methods 1, 2 and 3), end of raster, form feed and reset.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/run_options.h"
#include "layout/paper.h"
#include "layout/scale.h"
#include "page_out/band.h"
#include "page_out/band_output.h"
#include "page_out/devices.h"
#include "page_out/page_device.h"
#include "page_out/pcl_compression.h"
#include "platform/files.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"

namespace page_out {

namespace {

struct PclVariant {
  std::int16_t dpi;
  std::int32_t length;  // L, rows
  std::int32_t width;   // W, dots
  bool compressed;
};

PclVariant pcl_variant(core::OutputFormat format) {
  switch (format) {
    case core::OutputFormat::PCL: return {150, 1600, 1165, false};
    case core::OutputFormat::PCL4: return {300, 3100, 2330, false};
    case core::OutputFormat::PCL5: return {300, 3100, 2330, true};
    default: return {600, 6520, 4660, true};
  }
}

// Rows of a band: as they are, or each with the shortest of methods 1, 2 and 3, method 3
// against the row before. A blank row is a move down, after which the printer's seed row is
// empty, as the blank row itself is.
class PclCoder final : public BandCoder {
 public:
  PclCoder(vector_out::ByteSink& sink, const RasterGeometry& g, bool compressed)
      : sink_(sink), g_(g), compressed_(compressed) {}

  void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t> previousRow,
            CodedBand& out) const override {
    const auto B = static_cast<std::size_t>(g_.rowBytes);
    std::vector<std::uint8_t> seed(B, 0);
    std::copy_n(previousRow.begin(), std::min(previousRow.size(), B), seed.begin());
    std::vector<std::uint8_t> out1(encoded_bound(B)), out2(encoded_bound(B)), out3(encoded_bound(B));
    int method = 0;
    for (std::int32_t k = 0; k < g_.bandHeight && bandStart + k < g_.rows; ++k) {
      const auto row = band.row(k, g_.rowBytes);
      const std::size_t n = used_length(row);
      if (n == 0) {
        out.put(0x1B).write("*b1Y");
        std::fill(seed.begin(), seed.end(), std::uint8_t{0});
        continue;
      }
      out.put(0x1B).write("*b");
      if (!compressed_) {
        out.decimal(static_cast<std::int32_t>(n)).put('W').write(row.first(n));
        continue;
      }
      std::size_t len = COMPR3(row, seed, out3);
      std::copy(row.begin(), row.end(), seed.begin());
      int chosen = 3;
      const std::uint8_t* bytes = out3.data();
      if (len >= 5) {
        const std::size_t len1 = COMPR1(row.first(n), out1);
        const std::size_t len2 = COMPR2(row.first(n), out2);
        if (len1 <= len2 && len1 <= len) {
          chosen = 1, len = len1, bytes = out1.data();
        } else if (len2 < len1 && len2 < len) {
          chosen = 2, len = len2, bytes = out2.data();
        }
      }
      if (method == 0) {
        // Whether the band's first method needs announcing depends on the bands before.
        out.splice = out.bytes.size();
        out.first = chosen;
      } else if (chosen != method) {
        out.put('0' + chosen).put('m');
      }
      method = chosen;
      out.decimal(static_cast<std::int32_t>(len)).put('W').write(std::span(bytes, len));
    }
    out.last = method;
  }

  void write(const CodedBand& band) override {
    const std::span<const std::uint8_t> bytes(band.bytes);
    if (band.first != 0 && band.first != method_) {
      sink_.write(bytes.first(band.splice));
      sink_.put(static_cast<std::uint8_t>('0' + band.first)).put('m');
      sink_.write(bytes.subspan(band.splice));
    } else {
      sink_.write(bytes);
    }
    if (band.last != 0) method_ = static_cast<int>(band.last);
  }

 private:
  vector_out::ByteSink& sink_;
  RasterGeometry g_;
  bool compressed_;
  int method_ = 0;  // last method announced on this page; none yet
};

// One page as one job.
void CCPCL(const render::OutputContext& out, const render::Page& page) {
  constexpr const char* kRoutine = "CCPCL";
  vector_out::ByteSink sink(out.output, out.console, kRoutine);
  auto v = pcl_variant(out.options.outputFormat);
  if (layout::paper_is(out.options, "A3")) {
    v.length = static_cast<std::int32_t>(v.length * std::sqrt(2.0));
    v.width = static_cast<std::int32_t>(v.width * std::sqrt(2.0));
  }
  const auto s = layout::SCALE(out.options, page.window(), v.width - 18, v.length - 18, v.dpi);
  report(out.console, s.report);
  const auto g = raster_geometry(page.window(), s.sx, s.sy, v.length, v.width);

  auto esc = [&](std::string_view text) { sink.put(0x1B).write(text); };
  esc("E");  // reset
  esc("*t");
  sink.write(vector_out::I10STR(v.dpi)).put('R');
  esc("*r");
  sink.write(vector_out::I10STR(g.rows)).put('T');
  esc("*r");
  sink.write(vector_out::I10STR(v.width)).put('S');
  esc("*r0A");  // raster graphics from the left margin
  out.console.new_line("  0.0%");

  PclCoder coder(sink, g, v.compressed);
  run_bands(out, page, s.sy, s.sx, g, coder);

  esc("*rB");  // end raster graphics
  sink.put(0x0C);
  esc("E");
  end_page(out, kRoutine);
}

}  // namespace

std::unique_ptr<render::PlotDevice> pcl_device(const render::DeviceRequest& request) {
  return std::make_unique<RoutineDevice>(request.out, CCPCL, "CCPCL");
}

}  // namespace page_out
