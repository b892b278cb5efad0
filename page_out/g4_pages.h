// Bitonal pages compressed with CCITT Group 4 (T.6) by libtiff: a multi-page TIFF written row
// by row into a temporary file, which then goes to the output in pieces, so that neither a
// page nor the file is ever held in memory. Rows are packed bits, the first pixel in the high
// bit, 1 for ink; the TIFF says white is zero (MinIsWhite). A page kept in one strip gives
// the plain G4 data of the page, as a CALS file carries it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>

namespace page_out {

struct G4Page {
  std::int32_t width = 0;   // pixels a row
  std::int32_t height = 0;  // rows
  std::int32_t dpiX = 300;
  std::int32_t dpiY = 300;
  bool oneStrip = false;    // the page in one strip (CALS); else strips of about 64 KiB of pixels
};

class G4Pages {
 public:
  using Output = std::function<bool(std::span<const std::uint8_t>)>;
  G4Pages();
  ~G4Pages();
  G4Pages(const G4Pages&) = delete;
  G4Pages& operator=(const G4Pages&) = delete;

  // False when the temporary file or the encoder could not be set up or written.
  bool begin_page(const G4Page& page);
  bool write_row(std::span<const std::uint8_t> bits);
  bool end_page();
  // Ends the TIFF and hands the whole file to `output`; false when a piece is refused.
  bool copy_file(const Output& output);
  // Ends the TIFF and hands the compressed data of the first page's first strip to `output`.
  bool copy_first_strip(const Output& output);

  static std::int32_t rows_per_strip(std::int32_t width);

 private:
  bool close_tiff();
  bool copy(std::uint64_t offset, std::uint64_t length, const Output& output);
  std::FILE* file_ = nullptr;
  void* tiff_ = nullptr;  // TIFF*
  std::int32_t row_ = 0;
  std::int32_t rows_ = 0;
  bool failed_ = false;
};

}  // namespace page_out
