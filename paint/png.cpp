#include "paint/png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace paint {
namespace {

constexpr std::size_t kIdatBytes = 1 << 16;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One chunk: length, type, data and the CRC of type and data.
void chunk(const ByteSink& out, std::string_view type, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> head;
  put32(head, static_cast<std::uint32_t>(data.size()));
  head.insert(head.end(), type.begin(), type.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, head.data() + 4, 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));  // a null buffer resets it
  std::vector<std::uint8_t> tail;
  put32(tail, static_cast<std::uint32_t>(crc));
  out(head);
  if (!data.empty()) out(data);
  out(tail);
}

// The keyword as PNG allows it: Latin-1 without NUL, 1 to 79 characters.
std::string keyword_of(const std::string& k) {
  std::string s;
  for (const char c : k)
    if (c != '\0' && s.size() < 79) s += c;
  return s.empty() ? "Comment" : s;
}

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

class Deflater {
 public:
  Deflater(int level, const ByteSink& out) : out_(out), buffer_(kIdatBytes) {
    if (deflateInit(&z_, std::clamp(level, 0, 9)) != Z_OK) throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void add(std::span<const std::uint8_t> data, bool last) {
    z_.next_in = const_cast<Bytef*>(data.data());
    z_.avail_in = static_cast<uInt>(data.size());
    for (;;) {
      z_.next_out = buffer_.data() + used_;
      z_.avail_out = static_cast<uInt>(buffer_.size() - used_);
      const int status = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
      used_ = buffer_.size() - z_.avail_out;
      if (used_ == buffer_.size()) flush();
      if (status == Z_STREAM_END) break;
      if (!last && z_.avail_in == 0 && z_.avail_out > 0) break;
    }
    if (last) flush();
  }

 private:
  void flush() {
    if (used_ == 0) return;
    chunk(out_, "IDAT", std::span(buffer_.data(), used_));
    used_ = 0;
  }

  const ByteSink& out_;
  z_stream z_{};
  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
};

}  // namespace

void write_png(const PixelsView& picture, const PngOptions& options, const ByteSink& out) {
  static constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out(kSignature);
  const int width = std::max(picture.width, 0), height = std::max(picture.height, 0);
  std::vector<std::uint8_t> data;
  put32(data, static_cast<std::uint32_t>(width));
  put32(data, static_cast<std::uint32_t>(height));
  data.insert(data.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", data);
  if (options.dpiX > 0 && options.dpiY > 0 && std::isfinite(options.dpiX) && std::isfinite(options.dpiY)) {
    const auto per_metre = [](double dpi) {
      return static_cast<std::uint32_t>(std::min(std::lround(dpi / 0.0254), 0x7FFFFFFFL));
    };
    data.clear();
    put32(data, per_metre(options.dpiX));
    put32(data, per_metre(options.dpiY));
    data.push_back(1);  // the unit is the metre
    chunk(out, "pHYs", data);
  }
  for (const PngText& t : options.texts) {
    data.assign(0, 0);
    const std::string k = keyword_of(t.keyword);
    data.insert(data.end(), k.begin(), k.end());
    data.push_back(0);
    for (const char c : t.text)
      if (c != '\0') data.push_back(static_cast<std::uint8_t>(c));
    chunk(out, "tEXt", data);
  }
  {
    Deflater z(options.level, out);
    const std::size_t bytes = static_cast<std::size_t>(width) * 3;
    std::vector<std::uint8_t> raw(bytes), prior(bytes, 0), filtered;
    for (int r = 0; r < height; ++r) {
      const Rgb* row = picture.row(r);
      for (int c = 0; c < width; ++c) {
        const Rgb p = row[c];
        raw[static_cast<std::size_t>(c) * 3] = static_cast<std::uint8_t>(p >> 16);
        raw[static_cast<std::size_t>(c) * 3 + 1] = static_cast<std::uint8_t>(p >> 8);
        raw[static_cast<std::size_t>(c) * 3 + 2] = static_cast<std::uint8_t>(p);
      }
      filter_row(raw, prior, filtered);
      z.add(filtered, r + 1 == height);
      raw.swap(prior);
    }
    if (height == 0) z.add({}, true);
  }
  chunk(out, "IEND", {});
}

std::vector<std::uint8_t> png_bytes(const PixelsView& picture, const PngOptions& options) {
  std::vector<std::uint8_t> bytes;
  write_png(picture, options, [&](std::span<const std::uint8_t> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
  return bytes;
}

}  // namespace paint
