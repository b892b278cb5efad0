// The band buffer that the raster writers draw a page into, one band of rows at a time, the
// replay of a page's records into one band, the clipped line drawer and the pen dot.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "page_out/page_window.h"
#include "vector_out/output_context.h"

namespace page_out {

// Rows, row length and band height of one page at a writer's resolution.
struct RasterGeometry {
  std::int32_t rows = 0;         // R: raster rows of the page
  std::int32_t rowBytes = 0;     // B: bytes per row, left margin of 4 dots included
  std::int32_t bandHeight = 0;   // H: rows per band
  std::int32_t columnLimit = 0;  // W: last column a line may reach
};

// The geometry for a printable page of `length` rows by `width` columns; band heights are
// rounded down to whole multiples of `rowsPerPass` (1 when the writer has no passes).
RasterGeometry raster_geometry(const PageWindow& page, float sx, float sy, std::int32_t length, std::int32_t width,
                               std::int32_t rowsPerPass = 1);
// The same for a writer that sets R and W itself.
RasterGeometry band_geometry(std::int32_t rows, std::int32_t width, std::int32_t rowBytes,
                             std::int32_t rowsPerPass = 1);

class Band {
 public:
  static constexpr std::size_t kSize = 163840;
  static constexpr std::int32_t kTopRows = 4;     // rows above the band for spilling dots
  static constexpr std::int32_t kLeftDots = 4;    // left margin in dots
  static constexpr std::int32_t kSpareRows = 15;  // margin rows the band height leaves free

  Band() : bytes_(kSize, 0) {}

  // Clears the whole buffer.
  void DINIT();
  // Sets the dot of width w (1 to 9) centred on (bandRow, column); rows of B bytes.
  void PIXREP(std::int32_t w, std::int32_t bandRow, std::int32_t column, std::int32_t B);
  // Draws the line from (row0, column0) to (row1, column1), both already clipped to the band;
  // rows are raster rows of the page.
  void RLINE(std::int32_t w, std::int32_t column1, std::int32_t row1, std::int32_t column0, std::int32_t row0,
             std::int32_t bandStart, std::int32_t B);

  // Band row k (0 = the band's first row) as B bytes.
  std::span<const std::uint8_t> row(std::int32_t k, std::int32_t B) const;
  std::span<const std::uint8_t> bytes() const { return bytes_; }

 private:
  void set(std::int32_t bandRow, std::int32_t column, std::int32_t B);
  std::vector<std::uint8_t> bytes_;
};

// Segment clipping against an inclusive rectangle (IICLIP); x0..y1 are replaced by the clipped
// end points. False when nothing of the segment is visible.
bool clip_segment(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t& x0,
                  std::int32_t& y0, std::int32_t& x1, std::int32_t& y1);

// Replays the records of the page into the band that starts at raster row bandStart.
void RASTER(vector_out::OutputContext& ctx, Band& band, float sy, float sx, const PageWindow& page, std::int32_t bandStart,
            const RasterGeometry& g);

// The band loop: every band is replayed, handed to `emit` with its first raster row, and
// cleared; the progress line (which the writer has started with "  0.0%") ends as "done  ".
void run_bands(vector_out::OutputContext& ctx, Band& band, float sy, float sx, const PageWindow& page,
               const RasterGeometry& g, const std::function<void(std::int32_t bandStart)>& emit);

// Number of bytes of a row up to and including its last non-zero byte.
std::size_t used_length(std::span<const std::uint8_t> row);

}  // namespace page_out
