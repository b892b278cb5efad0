// Canon BJ300 pages in the printer's native commands: every pass of 24 or 48 nozzle rows is
// one FS "CB" line of column bytes from the left margin, followed by an FS "CJ" advance.
#include <cmath>
#include <vector>

#include "core/console.h"
#include "core/run_options.h"
#include "page_out/band.h"
#include "page_out/page_writers.h"
#include "platform/files.h"
#include "vector_out/byte_sink.h"

namespace page_out {

void CCBJ30(vector_out::OutputContext& ctx, const PageWindow& page) {
  constexpr const char* kRoutine = "CCBJ30";
  vector_out::ByteSink sink(ctx.output, ctx.console, kRoutine);
  const bool fine = ctx.options.outputFormat == core::OutputFormat::BJ300PLUS;
  const std::int16_t dpi = fine ? 360 : 180;
  const std::int32_t passRows = fine ? 48 : 24;
  const std::uint8_t mode = fine ? 0x04 : 0x00;
  std::int32_t length = fine ? 3840 : 1920;
  std::int32_t width = fine ? 2877 : 1438;
  if (paper_is(ctx.options, "A3")) {
    length = static_cast<std::int32_t>(length * std::sqrt(2.0));
    width = static_cast<std::int32_t>(width * std::sqrt(2.0));
  }
  float sy = 0.0f, sx = 1.0f;
  SCALE(ctx, sy, sx, page, width - 18, length - 18, dpi);
  const auto g = raster_geometry(page, sx, sy, length, width, passRows);
  ctx.console.new_line("  0.0%");

  if (fine) sink.put(0x1B).put('U').put(1);  // unidirectional
  sink.put(0x1B).put('O').put(0x0D);

  const std::size_t columnBytes = static_cast<std::size_t>(passRows / 8);
  std::vector<std::uint8_t> column(columnBytes);
  std::vector<std::span<const std::uint8_t>> rows(static_cast<std::size_t>(passRows));
  Band band;
  run_bands(ctx, band, sy, sx, page, g, [&](std::int32_t bandStart) {
    for (std::int32_t first = 0; first < g.bandHeight && bandStart + first < g.rows; first += passRows) {
      bool any = false;
      std::size_t c = 0;
      for (std::int32_t p = 0; p < passRows; ++p) {
        const auto row = band.row(first + p, g.rowBytes);
        rows[static_cast<std::size_t>(p)] = row;
        const std::size_t n = used_length(row);
        if (n > 0) any = true, c = std::max(c, n - 1);
      }
      if (any) {
        const std::size_t n = (c + 1) * 8;
        sink.put(0x1C).put('C').put('B').put(mode).put(mode);
        sink.put(static_cast<std::uint8_t>(n % 256)).put(static_cast<std::uint8_t>(n / 256));
        for (std::size_t j = 0; j <= c; ++j) {
          for (int k = 0; k < 8; ++k) {
            std::fill(column.begin(), column.end(), std::uint8_t{0});
            const auto mask = static_cast<std::uint8_t>(0x80u >> k);
            for (std::size_t p = 0; p < rows.size(); ++p) {
              if (j < rows[p].size() && (rows[p][j] & mask) != 0) column[p / 8] |= static_cast<std::uint8_t>(0x80u >> (p % 8));
            }
            sink.write(column);
          }
        }
      }
      sink.put(0x0D).put(0x1C).put('C').put('J').put(mode).put(static_cast<std::uint8_t>(passRows));
    }
  });
  sink.put(0x0C);
  end_page(ctx, kRoutine);
}

}  // namespace page_out
