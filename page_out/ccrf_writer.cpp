// CalComp raster format pages for electrostatic plotters: true to size at the plotter's
// resolution, a page header of records, and every raster line run-length coded.

#include "page_out/ccrf_writer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "core/fatal_stop.h"
#include "page_out/band.h"
#include "page_out/band_output.h"
#include "page_out/devices.h"
#include "page_out/page_device.h"
#include "page_out/pcl_compression.h"
#include "platform/files.h"
#include "vector_out/byte_sink.h"
#include "vector_out/units.h"

namespace page_out {
namespace {

// The longest roll drawn: far more than a plotter's roll, and a bound on the raster that a
// few bytes of plot data spanning the coordinate range would otherwise ask for.
constexpr double kMaxLengthInches = 50000.0 / 25.4;  // 50 m

}  // namespace

std::size_t CPRCRF(std::span<const std::uint8_t> line, std::span<std::uint8_t> out) {
  return pack_blocks(line, out, {.literalBase = 0x80, .repeatBase = 0, .repeatSign = 1});
}

namespace {

// Every raster line of a band packed, with a line length record before each line whose
// length differs from the last one announced; blank lines as blank line records.
class CcrfCoder final : public BandCoder {
 public:
  CcrfCoder(vector_out::ByteSink& sink, const RasterGeometry& g, std::int64_t lineLength)
      : sink_(sink), g_(g), announced_(lineLength) {}

  void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t> /*previousRow*/,
            CodedBand& out) const override {
    std::vector<std::uint8_t> coded(encoded_bound(static_cast<std::size_t>(g_.rowBytes)));
    std::int64_t announced = 0;
    for (std::int32_t k = 0; k < g_.bandHeight && bandStart + k < g_.rows; ++k) {
      const auto row = band.row(k, g_.rowBytes);
      const std::size_t n = used_length(row);
      if (n == 0) {
        out.put(0).put(0x05).put(0x00).put(0x01);  // blank line
        continue;
      }
      const std::size_t len = CPRCRF(row.first(n), coded);
      const auto length = static_cast<std::int64_t>(n);
      if (announced == 0) {
        // Whether the band's first line length needs a record depends on the lines before.
        out.splice = out.bytes.size();
        out.first = length;
      } else if (length != announced) {
        put_length(out, length);
      }
      announced = length;
      out.write(std::span(coded.data(), len));
    }
    out.last = announced;
  }

  void write(const CodedBand& band) override {
    const std::span<const std::uint8_t> bytes(band.bytes);
    if (band.first != 0 && band.first != announced_) {
      CodedBand record;
      put_length(record, band.first);
      sink_.write(bytes.first(band.splice)).write(record.bytes).write(bytes.subspan(band.splice));
    } else {
      sink_.write(bytes);
    }
    if (band.last != 0) announced_ = band.last;
  }

 private:
  static void put_length(CodedBand& out, std::int64_t n) {
    out.put(0).put(0x04).put(static_cast<std::uint8_t>((n >> 8) & 0xFF)).put(static_cast<std::uint8_t>(n & 0xFF));
  }

  vector_out::ByteSink& sink_;
  RasterGeometry g_;
  std::int64_t announced_;
};

// One page, true to size.
void CCCCRF(const render::OutputContext& out, const render::Page& p) {
  constexpr const char* kRoutine = "CCCCRF";
  vector_out::ByteSink sink(out.output, out.console, kRoutine);
  const auto& o = out.options;
  const auto& page = p.window();
  const float sx = static_cast<float>(o.resolutionX) * o.scaleX / static_cast<float>(o.stepsPerInch);
  const float sy = static_cast<float>(o.resolutionY) * o.scaleY / static_cast<float>(o.stepsPerInch);
  auto truncated = [](float v) {
    if (!(v > -2147483648.0f)) return std::int32_t{0};
    return v >= 2147483647.0f ? std::int32_t{2147483647} : static_cast<std::int32_t>(v);
  };
  const std::int32_t rows = truncated(vector_out::offset(page.xmax, page.xmin) * sx + 18.0f);
  std::int32_t width = truncated(vector_out::offset(page.ymax, page.ymin) * sy + 18.0f);

  char number[16];
  std::snprintf(number, sizeof number, "%3d", page.page);
  out.console.new_line(std::string("Processing plot ") + number);
  // The single-precision limits, multiplied without rounding the product back to single
  // precision: 400 dpi gives 17,519 columns, not 17,520.
  const double c = o.resolutionY;
  if (width > c * static_cast<double>(35.2f)) out.console.warning("Maximum plot width exceeded for 36\" plotters");
  if (width > c * static_cast<double>(43.8f)) {
    out.console.warning("Maximum plot width exceeded for 44\" plotters");
    width = static_cast<std::int32_t>(c * static_cast<double>(43.8f));
  }
  if (rows > o.resolutionX * kMaxLengthInches) core::fail(out.console, "Maximum plot length of 50 m exceeded", kRoutine);
  const auto g = band_geometry(rows, width, core::nearest_steps(static_cast<float>(width) * 0.125f + 1.0f) + 2);
  out.console.new_line("  0.0%");

  auto put16 = [&](std::int64_t v) {
    sink.put(static_cast<std::uint8_t>((v >> 8) & 0xFF)).put(static_cast<std::uint8_t>(v & 0xFF));
  };
  const std::int64_t lineLength = width / 8 + 1;
  sink.put(0x02);
  sink.put(0).put(0x06).put(0x08);
  sink.put(0).put(0x0A).put(0x00);
  sink.put(0).put(0x08).put(0x08);
  sink.put(0).put(0x04);
  put16(lineLength);
  const auto& model = o.plotterModelName;
  bool lengthRecord = false;
  if (model.find("quick mode") != std::string::npos) {
    sink.put(0).put(0x0C).put(0x01);
  } else if (model.find("normal mode") != std::string::npos) {
    sink.put(0).put(0x0C).put(0x00);
  } else if (model.find("quality mode") != std::string::npos) {
    sink.put(0).put(0x0C).put(0x02);
  } else {
    lengthRecord = true;
    const std::int64_t inches = o.resolutionX > 0 ? g.rows / o.resolutionX + 1 : 1;
    sink.put(0).put(0x01);
    put16(inches);
    sink.put(0);
  }

  CcrfCoder coder(sink, g, lineLength);
  run_bands(out, p, sy, sx, g, coder);
  if (lengthRecord) sink.put(0).put(0x02);
  sink.put(0).put(0x03);
  end_page(out, kRoutine);
}

// The pages inside the device-control wrapper, and two zero bytes after the last one.
class CcrfDevice final : public RoutineDevice {
 public:
  explicit CcrfDevice(const render::OutputContext& out) : RoutineDevice(out, CCCCRF, "CCCCRF") {}

 private:
  bool has_header() const override { return true; }
  void header(vector_out::ByteSink& sink, const render::Document&) override {
    sink.write("&&&&CALCOMP DEVICE CONTROL\nCCRF()\n^^^^END OF FILE\n");
  }
  void trailer(vector_out::ByteSink& sink) override { sink.put(0).put(0); }
};

}  // namespace

std::unique_ptr<render::PlotDevice> ccrf_device(const render::DeviceRequest& request) {
  return std::make_unique<CcrfDevice>(request.out);
}

}  // namespace page_out
