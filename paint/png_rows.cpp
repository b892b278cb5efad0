#include "paint/png_rows.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>

namespace paint {
namespace {

int paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A filtered byte's cost: its size taken as signed.
inline std::uint32_t cost(int filtered) { return static_cast<std::uint32_t>(std::abs(static_cast<std::int8_t>(filtered))); }

// The row filtered the way (None, Sub, Up or Paeth) whose bytes, taken as signed, have the least
// sum, into `out` behind its filter byte. A row like the one before is all zeros by Up.
void filter_row(std::span<const std::uint8_t> raw, std::span<const std::uint8_t> prior, std::vector<std::uint8_t>& out) {
  const std::size_t n = raw.size();
  const std::uint8_t* x = raw.data();
  const std::uint8_t* b = prior.data();
  int best = 2;
  if (std::memcmp(x, b, n) != 0) {
    std::array<std::uint32_t, 4> sum{};  // None, Sub, Up, Paeth
    for (std::size_t i = 0; i < n; ++i) sum[0] += cost(x[i]);
    for (std::size_t i = 0; i < n; ++i) sum[1] += cost(x[i] - (i >= 3 ? x[i - 3] : 0));
    for (std::size_t i = 0; i < n; ++i) sum[2] += cost(x[i] - b[i]);
    for (std::size_t i = 0; i < n; ++i)
      sum[3] += cost(x[i] - (i >= 3 ? paeth(x[i - 3], b[i], b[i - 3]) : b[i]));
    best = static_cast<int>(std::min_element(sum.begin(), sum.end()) - sum.begin());
  }
  out.resize(n + 1);
  std::uint8_t* f = out.data() + 1;
  switch (best) {
    case 0: out[0] = 0; std::memcpy(f, x, n); break;
    case 1: out[0] = 1; for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(x[i] - (i >= 3 ? x[i - 3] : 0)); break;
    case 2: out[0] = 2; for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(x[i] - b[i]); break;
    default:
      out[0] = 4;
      for (std::size_t i = 0; i < n; ++i)
        f[i] = static_cast<std::uint8_t>(x[i] - (i >= 3 ? paeth(x[i - 3], b[i], b[i - 3]) : b[i]));
  }
}

// The row of the picture as PNG's bytes: red, green, blue.
void row_bytes(const Rgb* row, int width, std::vector<std::uint8_t>& out) {
  for (int c = 0; c < width; ++c) {
    const Rgb p = row[c];
    out[static_cast<std::size_t>(c) * 3] = static_cast<std::uint8_t>(p >> 16);
    out[static_cast<std::size_t>(c) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
    out[static_cast<std::size_t>(c) * 3 + 2] = static_cast<std::uint8_t>(p);
  }
}

struct RawDeflate {
  explicit RawDeflate(int level) {
    if (deflateInit2(&z, std::clamp(level, 0, 9), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::bad_alloc();
  }
  ~RawDeflate() { deflateEnd(&z); }
  RawDeflate(const RawDeflate&) = delete;
  RawDeflate& operator=(const RawDeflate&) = delete;
  z_stream z{};
};

}  // namespace

DeflatedRows deflate_rows(const PixelsView& picture, int first, int last, int level, bool final) {
  DeflatedRows part;
  uLong adler = adler32(0L, Z_NULL, 0);
  RawDeflate d(level);
  const std::size_t bytes = static_cast<std::size_t>(std::max(picture.width, 0)) * 3;
  std::vector<std::uint8_t> raw(bytes), prior(bytes, 0), filtered, buffer(1 << 16);
  if (first > 0) row_bytes(picture.row(first - 1), picture.width, prior);
  // Deflates `data`, with `flush` at the end; the output goes behind the part's bytes.
  const auto deflate_all = [&](std::span<const std::uint8_t> data, int flush) {
    d.z.next_in = const_cast<Bytef*>(data.data());
    d.z.avail_in = static_cast<uInt>(data.size());
    do {
      d.z.next_out = buffer.data();
      d.z.avail_out = static_cast<uInt>(buffer.size());
      deflate(&d.z, flush);
      part.bytes.insert(part.bytes.end(), buffer.data(), buffer.data() + (buffer.size() - d.z.avail_out));
    } while (d.z.avail_out == 0);
  };
  for (int r = first; r < last; ++r) {
    row_bytes(picture.row(r), picture.width, raw);
    filter_row(raw, prior, filtered);
    adler = adler32(adler, filtered.data(), static_cast<uInt>(filtered.size()));
    part.length += filtered.size();
    deflate_all(filtered, Z_NO_FLUSH);
    raw.swap(prior);
  }
  // A part ends on a byte (a sync flush) so the next one's blocks can follow it; the last one
  // ends the stream.
  deflate_all({}, final ? Z_FINISH : Z_SYNC_FLUSH);
  part.adler = static_cast<std::uint32_t>(adler);
  return part;
}

}  // namespace paint
