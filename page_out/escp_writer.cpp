// ESC/P bit-image pages for 9-pin and 24-pin dot-matrix printers: every band is cut into
// groups of print-head passes, sent as ESC "*" lines, with ESC "J" paper advances between.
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

// One row of the printer table. groupRows is passes times the pins a line uses (8 = 1 x 8, 24 = 3
// x 8, 24 = 1 x 24), so that the passes of a group cover each of its rows.
struct EscpVariant {
  std::int16_t columnDpi;
  std::int16_t rowDpi;
  std::uint8_t mode;          // ESC "*" graphics mode
  std::int32_t groupRows;     // rows per group
  std::int32_t passes;        // interleaved head passes per group
  std::int32_t phases;        // each pass line printed once per phase, alternate columns
  float aspect;               // row dpi / column dpi
  std::int32_t length;        // L, rows
  std::int32_t width;         // W, dots
  bool unidirectional;        // ESC "U" 1
};

EscpVariant escp_variant(core::OutputFormat format) {
  switch (format) {
    case core::OutputFormat::ESCP9MINUS: return {72, 72, 5, 8, 1, 1, 1.0f, 827, 585, false};
    case core::OutputFormat::ESCP9: return {144, 216, 7, 24, 3, 1, 1.5f, 2460, 1160, true};
    case core::OutputFormat::ESCP9PLUS: return {240, 216, 3, 24, 3, 2, 0.9f, 2460, 1933, true};
    case core::OutputFormat::ESCP24: return {180, 180, 39, 24, 1, 1, 1.0f, 2050, 1450, true};
    // Formats not named above get the 360 x 180 dpi graphics, printed in two phases.
    default: return {360, 180, 40, 24, 1, 2, 0.5f, 2050, 2900, true};
  }
}

// The print-head passes of a band's groups of rows as ESC "*" lines, the paper advances
// between them.
class EscpCoder final : public BandCoder {
 public:
  EscpCoder(vector_out::ByteSink& sink, const RasterGeometry& g, const EscpVariant& v, bool pins24)
      : sink_(sink), g_(g), v_(v), pins24_(pins24) {}

  void code(std::int32_t bandStart, const Band& band, std::span<const std::uint8_t> /*previousRow*/,
            CodedBand& out) const override {
    const auto& v = v_;
    const auto& g = g_;
    const std::size_t columnBytes = pins24_ ? 3 : 1;
    const std::int32_t pins = pins24_ ? 24 : 8;
    std::vector<std::uint8_t> column(columnBytes);
    std::vector<std::span<const std::uint8_t>> rows(static_cast<std::size_t>(v.groupRows));
    // A group starting at or past the page's last row is left out, advance included, so a short
    // last band does not feed extra paper.
    for (std::int32_t first = 0; first < g.bandHeight && bandStart + first < g.rows; first += v.groupRows) {
      for (std::int32_t k = 0; k < v.groupRows; ++k) rows[static_cast<std::size_t>(k)] = band.row(first + k, g.rowBytes);
      // f and c become the first and last inked byte over all rows of the group, and its passes
      // share the pair. In a blank group they stay at their start values and are not used.
      std::size_t f = static_cast<std::size_t>(g.rowBytes), c = 0;
      bool any = false;
      for (const auto& row : rows) {
        for (std::size_t j = 0; j < row.size(); ++j) {
          if (row[j] == 0) continue;
          any = true;
          f = std::min(f, j);
          c = std::max(c, j);
        }
      }
      if (any) {
        // Columns are counted from the left edge, blanks included: c = 99 gives n = 800, sent low
        // byte first as 32 and 3.
        const std::size_t n = (c + 1) * 8;
        for (std::int32_t q = 1; q <= v.passes; ++q) {
          for (std::int32_t h = 1; h <= v.phases; ++h) {
            // The carriage return brings the head back to the left edge, so passes and phases
            // overprint from the same column.
            out.put(0x0D).put(0x1B).put('*').put(v.mode);
            out.put(static_cast<std::uint8_t>(n % 256)).put(static_cast<std::uint8_t>(n / 256));
            // The blank columns before f are part of n and must be sent: f = 2 takes 16 bytes on
            // 9-pin printers, 48 on 24-pin ones.
            out.bytes.insert(out.bytes.end(), f * 8 * columnBytes, std::uint8_t{0});
            for (std::size_t j = f; j <= c; ++j) {
              for (int k = 0; k < 8; ++k) {
                std::fill(column.begin(), column.end(), std::uint8_t{0});
                // With two phases the first prints the even columns and the second the odd ones.
                // The skipped columns still go out as zeros, which keeps the count at n.
                const bool phaseColumn = v.phases == 1 || (k % 2 == 0) == (h == 1);
                if (phaseColumn) {
                  const auto mask = static_cast<std::uint8_t>(0x80u >> k);
                  for (std::int32_t p = 0; p < pins; ++p) {
                    // Pins lie v.passes rows apart: pass 2 of 3 takes rows 1, 4, 7 and so on up to
                    // 22 of the group.
                    const auto& row = rows[static_cast<std::size_t>((q - 1) + v.passes * p)];
                    if (j < row.size() && (row[j] & mask) != 0) {
                      column[static_cast<std::size_t>(p / 8)] |= static_cast<std::uint8_t>(0x80u >> (p % 8));
                    }
                  }
                }
                out.write(column);
              }
            }
          }
          if (v.passes == 3 && q < 3) out.put(0x0D).put(0x1B).put('J').put(1);
        }
      }
      // One group further: 24/216 inch on 9-pin printers (two 1/216 steps already made
      // between the passes), 24/180 inch on 24-pin printers.
      const std::uint8_t advance = (!pins24_ && v.passes == 3 && any) ? 22 : 24;
      out.put(0x1B).put('J').put(advance);
    }
  }

  void write(const CodedBand& band) override { sink_.write(band.bytes); }

 private:
  vector_out::ByteSink& sink_;
  RasterGeometry g_;
  EscpVariant v_;
  bool pins24_;
};

// CCESC9 and CCESC24: one page.
void write_page(const render::OutputContext& out, const render::Page& page, const char* routine, bool pins24) {
  vector_out::ByteSink sink(out.output, out.console, routine);
  // The format must suit pins24: 24 pins with a three-pass variant would index far past its 24
  // rows.
  auto v = escp_variant(out.options.outputFormat);
  const float a3 = pins24 ? 1.41421f : 1.414235f;
  if (layout::paper_is(out.options, "A3")) {
    v.length = static_cast<std::int32_t>(static_cast<float>(v.length) * a3);
    v.width = static_cast<std::int32_t>(static_cast<float>(v.width) * a3);
  } else if (layout::paper_is(out.options, "A2")) {
    v.length *= 2;
    v.width = static_cast<std::int32_t>(static_cast<float>(v.columnDpi) * 13.5825f);
  }
  // Taken off after the paper enlargement, so the strip is 0.885 inch on every paper: 2460 rows at
  // 216 dpi become 2268.
  v.length = static_cast<std::int32_t>(static_cast<float>(v.length) - 0.885f * static_cast<float>(v.rowDpi));

  const auto s = layout::SCALE(out.options, page.window(), v.width - 18, v.length - 18, v.columnDpi, v.aspect);
  report(out.console, s.report);
  // The coder reads whole groups, so a band must hold a multiple of groupRows rows.
  const auto g = raster_geometry(page.window(), s.sx, s.sy, v.length, v.width, v.groupRows);

  if (!pins24) out.console.new_line("  0.0%");
  // ESC "O" cancels the printer's bottom margin, which could otherwise feed paper in the middle of
  // the bands.
  sink.put(0x1B).put('O');
  if (v.unidirectional) sink.put(0x1B).put('U').put(1);
  if (pins24) out.console.new_line("  0.0%");

  EscpCoder coder(sink, g, v, pins24);
  run_bands(out, page, s.sy, s.sx, g, coder);
  // The form feed ejects the page, so it must follow the last band.
  sink.put(0x0C);
  end_page(out, routine);
}

void CCESC9(const render::OutputContext& out, const render::Page& page) { write_page(out, page, "CCESC9", false); }

void CCESC24(const render::OutputContext& out, const render::Page& page) { write_page(out, page, "CCESC24", true); }

}  // namespace

std::unique_ptr<render::PlotDevice> escp9_device(const render::DeviceRequest& request) {
  return std::make_unique<RoutineDevice>(request.out, CCESC9, "CCESC9");
}

std::unique_ptr<render::PlotDevice> escp24_device(const render::DeviceRequest& request) {
  return std::make_unique<RoutineDevice>(request.out, CCESC24, "CCESC24");
}

}  // namespace page_out
