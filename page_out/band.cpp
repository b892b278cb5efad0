/*
 * Sizes the raster of a page and gives access to the rows of a band buffer. The geometry is
 * settled first, because the row length decides how many rows fit the fixed buffer; readers must
 * then pass that same row length to row(), as the buffer itself stores no layout.
 */
#include "page_out/band.h"

#include <algorithm>

#include "core/rounding.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

using vector_out::offset;

// Wide enough that the rows of the widest plotter model still leave a few rows per band.
constexpr std::int32_t kMaxRowBytes = 8191;

// Rows of 600 bytes fit 273 times; less 15 spare rows that is 258, and passes of 24 rows cut it to
// 240. The result is at least 1, so it can serve as a divisor.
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

// The plot's X axis runs down the raster rows and its Y axis across the columns.
RasterGeometry raster_geometry(const render::PageWindow& page, float sx, float sy, std::int32_t length, std::int32_t width,
                               std::int32_t rowsPerPass) {
  const std::int64_t fitted = static_cast<std::int64_t>(core::nearest_steps(offset(page.xmax, page.xmin) * sx)) + 18;
  const auto rows = static_cast<std::int32_t>(std::min<std::int64_t>(length, fitted));
  const float w = static_cast<float>(width);
  const float across = std::min(w, offset(page.ymax, page.ymin) * sy);
  // A drawing that fills 4800 columns gets 601 + 2 = 603 bytes a row.
  const std::int32_t rowBytes = core::nearest_steps(across / w * (w / 8.0f + 1.0f)) + 2;
  return band_geometry(rows, width, rowBytes, rowsPerPass);
}

void Band::DINIT() { std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0}); }

// Row -4 starts at byte 0 of the buffer. A row outside the buffer comes back empty, and the span
// is only valid while the band lives.
std::span<const std::uint8_t> Band::row(std::int32_t k, std::int32_t B) const {
  const std::int64_t start = (static_cast<std::int64_t>(k) + kTopRows) * B;
  if (k < -kTopRows || B <= 0 || start + B > static_cast<std::int64_t>(bytes_.size())) return {};
  return std::span(bytes_).subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(B));
}

std::size_t used_length(std::span<const std::uint8_t> row) {
  std::size_t n = row.size();
  while (n > 0 && row[n - 1] == 0) --n;
  return n;
}

}  // namespace page_out
