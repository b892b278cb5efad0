/*
 * Encodes bitonal pages with libtiff into a temporary file, then copies the result out in pieces.
 * A page takes begin_page, write_row from the top down and end_page; copy_file or copy_first_strip
 * closes the encoder, so pages cannot follow them. A failure in the encoder is kept in failed_,
 * which makes later page calls return false, so a caller may check late.
 */
#include "page_out/g4_pages.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <vector>

namespace page_out {

namespace {

TIFF* as_tiff(void* t) { return static_cast<TIFF*>(t); }

// libtiff over a stdio file of our own.
tmsize_t read_proc(thandle_t h, void* data, tmsize_t n) {
  return static_cast<tmsize_t>(std::fread(data, 1, static_cast<std::size_t>(n), static_cast<std::FILE*>(h)));
}
tmsize_t write_proc(thandle_t h, void* data, tmsize_t n) {
  return static_cast<tmsize_t>(std::fwrite(data, 1, static_cast<std::size_t>(n), static_cast<std::FILE*>(h)));
}
toff_t seek_proc(thandle_t h, toff_t offset, int whence) {
  auto* f = static_cast<std::FILE*>(h);
  if (fseeko(f, static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(ftello(f));
}
// The FILE stays open when libtiff closes its handle: the copies still read it, and the destructor
// closes it.
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t h) {
  auto* f = static_cast<std::FILE*>(h);
  const off_t at = ftello(f);
  fseeko(f, 0, SEEK_END);
  const off_t size = ftello(f);
  // libtiff reads and writes at the current position, so asking for the size must not move it.
  fseeko(f, at, SEEK_SET);
  return static_cast<toff_t>(size);
}
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}

// libtiff's messages are not for the console: a failure comes back as a result.
void quiet(const char*, const char*, va_list) {}

constexpr std::int32_t kStripPixels = 64 * 1024 * 8;

}  // namespace

G4Pages::G4Pages() {
  // The handlers are process-wide, so this silences other uses of libtiff in the program as well.
  TIFFSetErrorHandler(quiet);
  TIFFSetWarningHandler(quiet);
  file_ = std::tmpfile();
  if (file_ == nullptr) {
    failed_ = true;
    return;
  }
  tiff_ = TIFFClientOpen("page", "w", file_, read_proc, write_proc, seek_proc, close_proc, size_proc, map_proc,
                         unmap_proc);
  failed_ = tiff_ == nullptr;
}

G4Pages::~G4Pages() {
  // The encoder goes before the file, since its cleanup may still write to it.
  if (tiff_ != nullptr) TIFFCleanup(as_tiff(tiff_));
  if (file_ != nullptr) std::fclose(file_);
}

std::int32_t G4Pages::rows_per_strip(std::int32_t width) {
  // A width of 2480 gives 524288 / 2480 = 211 rows. The limits keep a width of 0 from dividing by
  // zero and give a row wider than the strip size a strip of its own.
  return std::max<std::int32_t>(1, kStripPixels / std::max<std::int32_t>(1, width));
}

bool G4Pages::begin_page(const G4Page& page) {
  if (failed_) return false;
  TIFF* t = as_tiff(tiff_);
  const auto w = static_cast<std::uint32_t>(page.width), h = static_cast<std::uint32_t>(page.height);
  const bool ok = TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) && TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w) &&
                  TIFFSetField(t, TIFFTAG_IMAGELENGTH, h) && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1) &&
                  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
                  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
                  TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
                  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                  TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
                  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
                  TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(page.dpiX)) &&
                  TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(page.dpiY)) &&
                  TIFFSetField(t, TIFFTAG_ROWSPERSTRIP,
                               static_cast<std::uint32_t>(page.oneStrip ? page.height : rows_per_strip(page.width))) &&
                  TIFFSetField(t, TIFFTAG_SOFTWARE, "TAVO");
  row_ = 0;
  rows_ = page.height;
  failed_ = !ok;
  return ok;
}

bool G4Pages::write_row(std::span<const std::uint8_t> bits) {
  // A row too many is refused without marking a failure, so the page can still be ended.
  if (failed_ || row_ >= rows_) return false;
  // Only the pointer is passed on, so bits must hold a whole packed row, (width + 7) / 8 bytes.
  failed_ = TIFFWriteScanline(as_tiff(tiff_), const_cast<std::uint8_t*>(bits.data()), static_cast<std::uint32_t>(row_), 0) != 1;
  ++row_;
  return !failed_;
}

bool G4Pages::end_page() {
  if (failed_) return false;
  TIFF* t = as_tiff(tiff_);
  // Rows the page did not get are white.
  if (row_ < rows_) {
    std::vector<std::uint8_t> white(static_cast<std::size_t>(TIFFScanlineSize(t)), 0);
    while (row_ < rows_ && write_row(white)) {
    }
  }
  if (failed_ || !TIFFWriteDirectory(t)) failed_ = true;
  return !failed_;
}

bool G4Pages::close_tiff() {
  // Either an earlier copy closed it or it never opened; failed_ tells the two apart.
  if (tiff_ == nullptr) return !failed_;
  TIFFClose(as_tiff(tiff_));
  tiff_ = nullptr;
  // Flushing brings out write errors still held back by stdio buffering before the file is read.
  return !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
}

bool G4Pages::copy(std::uint64_t offset, std::uint64_t length, const Output& output) {
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  std::array<std::uint8_t, 64 * 1024> buffer{};
  while (length > 0) {
    // A length of 150000 bytes goes out as 65536, 65536 and 18928.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
    const std::size_t got = std::fread(buffer.data(), 1, want, file_);
    if (got != want || !output(std::span(buffer.data(), got))) return false;
    length -= got;
  }
  return true;
}

bool G4Pages::copy_file(const Output& output) {
  if (!close_tiff()) return false;
  if (fseeko(file_, 0, SEEK_END) != 0) return false;
  return copy(0, static_cast<std::uint64_t>(ftello(file_)), output);
}

bool G4Pages::copy_first_strip(const Output& output) {
  if (!close_tiff() || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  // Opened again for reading, which starts at the first page's directory, to learn where libtiff
  // put the strip.
  TIFF* t = TIFFClientOpen("page", "r", file_, read_proc, write_proc, seek_proc, close_proc, size_proc, map_proc,
                           unmap_proc);
  if (t == nullptr) return false;
  toff_t* offsets = nullptr;
  toff_t* counts = nullptr;
  const bool found = TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets) && TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts);
  // The arrays belong to the handle, so their values are taken before TIFFClose.
  const std::uint64_t offset = found ? offsets[0] : 0, length = found ? counts[0] : 0;
  TIFFClose(t);
  return found && copy(offset, length, output);
}

}  // namespace page_out
