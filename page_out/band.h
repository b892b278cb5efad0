// The band buffer that the raster writers draw a page into: rows of one band with a few rows
// above and below it for dots that spill over its edges, the pen dot and the clipped line.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/page_window.h"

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
RasterGeometry raster_geometry(const render::PageWindow& page, float sx, float sy, std::int32_t length, std::int32_t width,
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
  // The row step of a sloped line whose column changes by `slope` columns a row.
  double row_step(double slope);

  std::vector<std::uint8_t> bytes_;
  // Row steps already worked out, by slope: most lines of a page share a few slopes.
  struct StepEntry {
    double slope = 0.0;
    double step = 0.0;
    bool used = false;
  };
  std::array<StepEntry, 256> steps_{};
};

// Number of bytes of a row up to and including its last non-zero byte.
std::size_t used_length(std::span<const std::uint8_t> row);

}  // namespace page_out
