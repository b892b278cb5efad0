#include "paint/png.h"

#include "paint/band_painter.h"
#include "paint/png_rows.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string_view>
#include <thread>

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

// The image data as IDAT chunks of up to kIdatBytes: the zlib header, the deflated parts as they
// come, and the Adler-32 of all the filtered rows.
class IdatWriter {
 public:
  explicit IdatWriter(const ByteSink& out) : out_(out) {
    buffer_.reserve(kIdatBytes);
    buffer_ = {0x78, 0x9C};  // deflate, 32 KiB window
  }
  void add(const DeflatedRows& part) {
    adler_ = adler32_combine(adler_, part.adler, static_cast<z_off_t>(part.length));
    for (std::size_t at = 0; at < part.bytes.size();) {
      const std::size_t n = std::min(kIdatBytes - buffer_.size(), part.bytes.size() - at);
      buffer_.insert(buffer_.end(), part.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     part.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
      at += n;
      if (buffer_.size() == kIdatBytes) flush();
    }
  }
  void finish() {
    put32(buffer_, static_cast<std::uint32_t>(adler_));
    flush();
  }

 private:
  void flush() {
    if (!buffer_.empty()) chunk(out_, "IDAT", buffer_);
    buffer_.clear();
  }

  const ByteSink& out_;
  std::vector<std::uint8_t> buffer_;
  uLong adler_ = adler32(0L, Z_NULL, 0);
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
  // The rows in parts of kPngPartRows, deflated apart, a batch of them at once on the threads;
  // the bytes depend on the parts alone, so they are the same on any number of threads.
  IdatWriter idat(out);
  const int parts = std::max(1, (height + kPngPartRows - 1) / kPngPartRows);
  const int threads = std::clamp(options.threads <= 0 ? all_cores() : options.threads, 1, parts);
  std::vector<DeflatedRows> batch(static_cast<std::size_t>(threads));
  for (int first = 0; first < parts; first += threads) {
    const int count = std::min(threads, parts - first);
    const auto part = [&](int k) {
      const int top = (first + k) * kPngPartRows;
      batch[static_cast<std::size_t>(k)] = deflate_rows(picture, top, std::min(height, top + kPngPartRows),
                                                        options.level, first + k + 1 == parts);
    };
    {
      std::vector<std::jthread> helpers;
      for (int k = 1; k < count; ++k) helpers.emplace_back(part, k);
      part(0);
    }
    for (int k = 0; k < count; ++k) idat.add(batch[static_cast<std::size_t>(k)]);
  }
  idat.finish();
  chunk(out, "IEND", {});
}

std::vector<std::uint8_t> png_bytes(const PixelsView& picture, const PngOptions& options) {
  std::vector<std::uint8_t> bytes;
  write_png(picture, options, [&](std::span<const std::uint8_t> piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
  return bytes;
}

}  // namespace paint
