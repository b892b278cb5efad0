
#include "page_out/band.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "pipeline/iiclip.h"
#include "state/vector_record.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

using vector_out::offset;

// Rings 2 to 9 of the dot pattern: dots per ring, then row and column offsets.
constexpr std::array<std::int8_t, 10> kRingDots{0, 1, 3, 5, 6, 6, 8, 8, 12, 12};
constexpr std::array<std::array<std::int8_t, 12>, 10> kRingRows{{
    {}, {},
    {0, -1, -1},
    {1, 1, 1, 0, -1},
    {1, 0, -1, -2, -2, -2},
    {-1, 0, 1, 2, 2, 2},
    {1, 0, -1, -2, -3, -3, -3, -2},
    {-1, 0, 1, 2, 3, 3, 3, 2},
    {2, 1, 0, -1, -2, -3, -3, -4, -4, -4, -3, -2},
    {-3, -1, 0, 1, 2, 3, 3, 4, 4, 4, 3, 3},
}};
constexpr std::array<std::array<std::int8_t, 12>, 10> kRingColumns{{
    {}, {},
    {1, 1, 0},
    {1, 0, -1, -1, -1},
    {2, 2, 2, 1, 0, -1},
    {-2, -2, -2, -1, 0, 1},
    {3, 3, 3, 2, 1, 0, -1, -2},
    {-3, -3, -3, -2, -1, 0, 1, 2},
    {3, 4, 4, 4, 3, 3, 2, 1, 0, -1, -2, -3},
    {-3, -4, -4, -4, -3, -3, -2, -1, 0, 1, 2, 3},
}};

// Wide enough that the rows of the widest plotter model still leave a few rows per band.
constexpr std::int32_t kMaxRowBytes = 8191;

std::int32_t sign(std::int64_t v) { return v < 0 ? -1 : 1; }

std::int32_t height_for(std::int32_t rowBytes, std::int32_t rowsPerPass) {
  std::int32_t h = static_cast<std::int32_t>(163839 / rowBytes) - Band::kSpareRows;
  if (rowsPerPass > 1) h -= h % rowsPerPass;
  return std::max(h, 1);
}

}  // namespace

RasterGeometry band_geometry(std::int32_t rows, std::int32_t width, std::int32_t rowBytes, std::int32_t rowsPerPass) {
  RasterGeometry g;
  g.rows = std::max(rows, 0);
  g.columnLimit = width;
  g.rowBytes = std::clamp(rowBytes, 1, kMaxRowBytes);
  g.bandHeight = height_for(g.rowBytes, rowsPerPass);
  return g;
}

RasterGeometry raster_geometry(const PageWindow& page, float sx, float sy, std::int32_t length, std::int32_t width,
                               std::int32_t rowsPerPass) {
  const std::int64_t fitted = static_cast<std::int64_t>(core::nearest_steps(offset(page.xmax, page.xmin) * sx)) + 18;
  const auto rows = static_cast<std::int32_t>(std::min<std::int64_t>(length, fitted));
  const float w = static_cast<float>(width);
  const float across = std::min(w, offset(page.ymax, page.ymin) * sy);
  const std::int32_t rowBytes = core::nearest_steps(across / w * (w / 8.0f + 1.0f)) + 2;
  return band_geometry(rows, width, rowBytes, rowsPerPass);
}

void Band::DINIT() { std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0}); }

void Band::set(std::int32_t bandRow, std::int32_t column, std::int32_t B) {
  const std::int64_t bit = static_cast<std::int64_t>(column) + kLeftDots;
  if (bit < 0 || bit / 8 >= B) return;  // outside the row: never spills into the next one
  const std::int64_t pos = (static_cast<std::int64_t>(bandRow) + kTopRows) * B + bit / 8;
  if (pos <= 0 || pos >= static_cast<std::int64_t>(bytes_.size())) return;
  bytes_[static_cast<std::size_t>(pos)] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
}

void Band::PIXREP(std::int32_t w, std::int32_t bandRow, std::int32_t column, std::int32_t B) {
  set(bandRow, column, B);
  const auto width = static_cast<std::size_t>(std::clamp(w, 1, 9));
  for (std::size_t ring = 2; ring <= width; ++ring) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRingDots[ring]); ++i) {
      set(bandRow + kRingRows[ring][i], column + kRingColumns[ring][i], B);
    }
  }
}

void Band::RLINE(std::int32_t w, std::int32_t column1, std::int32_t row1, std::int32_t column0, std::int32_t row0,
                 std::int32_t bandStart, std::int32_t B) {
  auto dot = [&](std::int64_t row, std::int64_t column) {
    PIXREP(w, core::saturate_steps(row - bandStart), core::saturate_steps(column), B);
  };
  const std::int64_t dr = static_cast<std::int64_t>(row1) - row0;
  const std::int64_t dc = static_cast<std::int64_t>(column1) - column0;
  if (dr == 0) {
    const std::int32_t s = sign(dc);
    for (std::int64_t c = column0;; c += s) {
      dot(row0, c);
      if (c == column1) break;
    }
    return;
  }
  if (dr == 1 || dr == -1) {
    const std::int32_t s = sign(dc);
    const std::int64_t half = (dc < 0 ? -dc : dc) / 2;
    for (std::int64_t i = 0; i <= half; ++i) dot(row0, column0 + s * i);
    const std::int64_t start = column0 + static_cast<std::int64_t>(std::floor(static_cast<double>(dc) / 2.0));
    for (std::int64_t c = start;; c += s) {
      dot(row1, c);
      if (c == column1) break;
    }
    return;
  }
  if (dc == 0) {
    const std::int32_t s = sign(dr);
    for (std::int64_t r = row0;; r += s) {
      dot(r, column0);
      if (r == row1) break;
    }
    return;
  }
  const double k = static_cast<double>(dc) / static_cast<double>(dr);
  double t = static_cast<double>(sign(dr)) * std::abs(std::cos(std::atan(k)));
  if (std::abs(t) < 0.00001) t = sign(dr);
  const double span = std::abs(static_cast<double>(dr));
  for (double r = row0; std::abs(r - row0) <= span; r += t) {
    dot(core::nearest_steps(r), static_cast<std::int64_t>(column0) + core::nearest_steps((r - row0) * k));
  }
}

std::span<const std::uint8_t> Band::row(std::int32_t k, std::int32_t B) const {
  const std::int64_t start = (static_cast<std::int64_t>(k) + kTopRows) * B;
  if (k < -kTopRows || B <= 0 || start + B > static_cast<std::int64_t>(bytes_.size())) return {};
  return std::span(bytes_).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(B));
}

bool clip_segment(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t& x0,
                  std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) {
  const auto c = pipeline::IICLIP(xmin, ymin, xmax, ymax, x0, y0, x1, y1);
  if (!c.visible) return false;
  x0 = c.x0;
  y0 = c.y0;
  x1 = c.x1;
  y1 = c.y1;
  return true;
}

void RASTER(vector_out::OutputContext& ctx, Band& band, float sy, float sx, const PageWindow& page, std::int32_t bandStart,
            const RasterGeometry& g) {
  char progress[16];
  const double done = g.rows > 1 ? 100.0 * bandStart / (g.rows - 1) : 0.0;
  std::snprintf(progress, sizeof progress, "%5.1f%%", done);
  ctx.console.overprint(progress);

  auto row_of = [&](std::int32_t x) { return core::saturate_steps(static_cast<std::int64_t>(core::nearest_dot(offset(x, page.xmin) * sx)) + 4); };
  auto column_of = [&](std::int32_t y) { return core::nearest_dot(offset(y, page.ymin) * sy); };
  // The current point is kept as its record coordinates; its column is worked out only for
  // segments that reach the band, since most segments of a page lie in other bands.
  std::int32_t y = 0;
  std::int32_t row = row_of(0);
  std::int32_t outputPen = 0, w = 1;
  std::int32_t top = 0, bottom = 0;
  auto set_width = [&](std::int32_t width) {
    w = width;
    const std::int32_t margin = core::nearest_dot(static_cast<float>(w) * 0.5f);
    top = core::saturate_steps(static_cast<std::int64_t>(bandStart) - margin);
    bottom = core::saturate_steps(static_cast<std::int64_t>(bandStart) + g.bandHeight + margin);
  };
  set_width(1);

  vector_out::RecordReader reader(ctx, "RASTER", page.firstRecord, page.lastRecord);
  pipeline::VectorRecord r;
  while (reader.next(r)) {
    if (r.code == pipeline::code::kDraw) {
      const std::int32_t newRow = row_of(r.x);
      const bool beyond = (row < top && newRow < top) || (row > bottom && newRow > bottom);
      if (outputPen > 0 && !beyond) {
        std::int32_t r0 = row, c0 = column_of(y), r1 = newRow, c1 = column_of(r.y);
        if (clip_segment(top, 0, bottom, g.columnLimit, r0, c0, r1, c1)) band.RLINE(w, c1, r1, c0, r0, bandStart, g.rowBytes);
      }
      row = newRow;
      y = r.y;
    } else if (r.code == pipeline::code::kMove) {
      row = row_of(r.x);
      y = r.y;
    } else if (r.code >= pipeline::code::kPenBase && r.code <= pipeline::code::kPenBase + 16) {
      outputPen = core::output_pen(ctx.options, r.code - pipeline::code::kPenBase);
      set_width(core::dot_width(ctx.options, outputPen));
    } else if (r.code > pipeline::code::kAddressBase) {
      row = row_of(0);
      y = 0;
    }
  }
}

void run_bands(vector_out::OutputContext& ctx, Band& band, float sy, float sx, const PageWindow& page,
               const RasterGeometry& g, const std::function<void(std::int32_t bandStart)>& emit) {
  band.DINIT();
  for (std::int64_t start = 0; start < g.rows; start += g.bandHeight) {
    const auto bandStart = static_cast<std::int32_t>(start);
    RASTER(ctx, band, sy, sx, page, bandStart, g);
    emit(bandStart);
    band.DINIT();
  }
  ctx.console.overprint("done  ");
}

std::size_t used_length(std::span<const std::uint8_t> row) {
  std::size_t n = row.size();
  while (n > 0 && row[n - 1] == 0) --n;
  return n;
}

}  // namespace page_out
