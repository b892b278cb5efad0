// Canon BJ300 pages in the printer's native commands: every pass of 24 or 48 nozzle rows is
// one FS "CB" line of column bytes from the left margin, followed by an FS "CJ" advance.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/run_options.h"
#include "page_out/band.h"
#include "layout/paper.h"
#include "layout/scale.h"
#include "page_out/band_output.h"
#include "page_out/devices.h"
#include "page_out/page_device.h"
#include "platform/files.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

// Every pass of a band as an FS "CB" line of column bytes and an FS "CJ" advance.
class BjCoder final : public BandCoder {
 public:
  BjCoder(vector_out::ByteSink& sink, const RasterGeometry& g, std::int32_t passRows, std::uint8_t mode)
      : sink_(sink), g_(g), passRows_(passRows), mode_(mode) {}

  // Reads only members that stay fixed and writes only to `out`, so the coding of a band does not
  // depend on the bands before it; the sink is touched in write() alone. The band height must be a
  // whole multiple of passRows_, because each pass reads passRows_ rows without checking the
  // band's end.
  void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t> /*previousRow*/,
            CodedBand& out) const override {
    const auto& g = g_;
    const std::size_t columnBytes = static_cast<std::size_t>(passRows_ / 8);
    std::vector<std::uint8_t> column(columnBytes);
    std::vector<std::span<const std::uint8_t>> rows(static_cast<std::size_t>(passRows_));
    // Passes that would begin below the page's last row are left out, so a final band that is
    // partly filled yields fewer passes.
    for (std::int32_t first = 0; first < g.bandHeight && bandStart + first < g.rows; first += passRows_) {
      bool any = false;
      std::size_t c = 0;
      for (std::int32_t p = 0; p < passRows_; ++p) {
        const auto row = band.row(first + p, g.rowBytes);
        rows[static_cast<std::size_t>(p)] = row;
        const std::size_t n = used_length(row);
        // c ends as the highest byte index used by a row of this pass; bytes to the right of it
        // are blank in all the rows and are not sent.
        if (n > 0) any = true, c = std::max(c, n - 1);
      }
      if (any) {
        // The count is in dot columns, eight to a raster byte, and goes out low byte first: c =
        // 299 gives n = 2400, sent as 96 and then 9 (9 * 256 + 96).
        const std::size_t n = (c + 1) * 8;
        out.put(0x1C).put('C').put('B').put(mode_).put(mode_);
        out.put(static_cast<std::uint8_t>(n % 256)).put(static_cast<std::uint8_t>(n / 256));
        for (std::size_t j = 0; j <= c; ++j) {
          for (int k = 0; k < 8; ++k) {
            std::fill(column.begin(), column.end(), std::uint8_t{0});
            const auto mask = static_cast<std::uint8_t>(0x80u >> k);
            for (std::size_t p = 0; p < rows.size(); ++p) {
              // Turns rows into columns, with the top nozzle in the highest bit: row p = 10 sets
              // bit 0x20 of column[1].
              if (j < rows[p].size() && (rows[p][j] & mask) != 0) column[p / 8] |= static_cast<std::uint8_t>(0x80u >> (p % 8));
            }
            out.write(column);
          }
        }
      }
      // Sent for blank passes too, since the advance is what keeps the following passes at their
      // right height; a blank pass costs just these six bytes.
      out.put(0x0D).put(0x1C).put('C').put('J').put(mode_).put(static_cast<std::uint8_t>(passRows_));
    }
  }

  void write(const CodedBand& band) override { sink_.write(band.bytes); }

 private:
  vector_out::ByteSink& sink_;
  RasterGeometry g_;
  // 24 or 48; it must be a multiple of 8, as a column is sent in whole bytes.
  std::int32_t passRows_;
  std::uint8_t mode_;
};

// One page.
void CCBJ30(const render::OutputContext& out, const render::Page& page) {
  constexpr const char* kRoutine = "CCBJ30";
  vector_out::ByteSink sink(out.output, out.console, kRoutine);
  const bool fine = out.options.outputFormat == core::OutputFormat::BJ300PLUS;
  const std::int16_t dpi = fine ? 360 : 180;
  const std::int32_t passRows = fine ? 48 : 24;
  const std::uint8_t mode = fine ? 0x04 : 0x00;
  // Both modes describe the same area in different dots: 3840 / 360 and 1920 / 180 are each about
  // 10.67 inches.
  std::int32_t length = fine ? 3840 : 1920;
  std::int32_t width = fine ? 2877 : 1438;
  if (layout::paper_is(out.options, "A3")) {
    length = static_cast<std::int32_t>(length * std::sqrt(2.0));
    width = static_cast<std::int32_t>(width * std::sqrt(2.0));
  }
  // The drawing is fitted to a box 18 dots smaller each way than the raster laid out below.
  const auto s = layout::SCALE(out.options, page.window(), width - 18, length - 18, dpi);
  report(out.console, s.report);
  const auto g = raster_geometry(page.window(), s.sx, s.sy, length, width, passRows);
  out.console.new_line("  0.0%");

  if (fine) sink.put(0x1B).put('U').put(1);  // unidirectional
  sink.put(0x1B).put('O').put(0x0D);

  BjCoder coder(sink, g, passRows, mode);
  run_bands(out, page, s.sy, s.sx, g, coder);
  // The form feed ejects the sheet, so it has to follow the last band.
  sink.put(0x0C);
  end_page(out, kRoutine);
}

}  // namespace

std::unique_ptr<render::PlotDevice> bj_device(const render::DeviceRequest& request) {
  return std::make_unique<RoutineDevice>(request.out, CCBJ30, "CCBJ30");
}

}  // namespace page_out
