
/*
 * Compresses one raster row at a time into a buffer the caller supplies, as plain runs, as literal
 * and repeat blocks, or as differences from a seed row. Each routine returns the number of bytes
 * written and keeps nothing between calls, so the caller has to supply the right seed row. All
 * output goes through Out, which throws once the buffer is full, leaving a partly written row
 * behind.
 */
#include "page_out/pcl_compression.h"

#include <stdexcept>

namespace page_out {

namespace {

// Appends to the output span; running past its end is a caller's fault, not a silent overrun.
class Out {
 public:
  explicit Out(std::span<std::uint8_t> out) : out_(out) {}
  void put(int byte) {
    if (used_ >= out_.size()) throw std::length_error("compressed row buffer too small");
    // Keeping the low eight bits turns a negative block header into its two's complement byte: -2
    // becomes 254.
    out_[used_++] = static_cast<std::uint8_t>(byte & 0xFF);
  }
  void put(std::span<const std::uint8_t> bytes) {
    for (const auto b : bytes) put(b);
  }
  std::size_t size() const { return used_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t used_ = 0;
};

}  // namespace

std::size_t COMPR1(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) {
  Out o(out);
  std::size_t i = 0;
  while (i < row.size()) {
    std::size_t k = 1;
    while (i + k < row.size() && k < 256 && row[i + k] == row[i]) ++k;
    // The count is stored less one, so a run of 256 fits a byte: 300 equal bytes give counts 255
    // and 43.
    o.put(static_cast<int>(k - 1));
    o.put(row[i]);
    i += k;
  }
  return o.size();
}

std::size_t pack_blocks(std::span<const std::uint8_t> row, std::span<std::uint8_t> out, BlockHeaders headers) {
  Out o(out);
  const std::size_t n = row.size();
  // b(i) for i = 1 to n, then the two zero bytes after the row.
  auto b = [&](std::size_t i) -> std::uint8_t { return i >= 1 && i <= n ? row[i - 1] : 0; };
  auto literal = [&](std::size_t from, std::size_t count) {
    o.put(headers.literalBase + static_cast<int>(count));
    o.put(row.subspan(from - 1, count));
  };
  auto repeat = [&](std::size_t copies, std::uint8_t value) {
    o.put(headers.repeatBase + headers.repeatSign * static_cast<int>(copies));
    o.put(value);
  };
  // r counts equal neighbouring pairs, so a run ending at i has r + 1 bytes; l counts literal
  // bytes not yet written.
  std::size_t r = 0, l = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    if (b(i) == b(i + 1)) {
      if (l > 0) {
        literal(i - l, l);
        l = 0;
      }
      ++r;
    } else if (b(i + 1) == b(i + 2)) {
      if (r > 0) {
        repeat(r + 1, b(i));
        r = 0;
      } else {
        literal(i - l, l + 1);
        l = 0;
      }
    } else if (r > 0) {
      repeat(r + 1, b(i));
      r = 0;
    } else {
      ++l;
    }
    // Byte i + 1 also belongs to this run but is left for the next block, which holds a block to
    // 127 bytes.
    if (r == 127) {
      repeat(127, b(i));
      r = 0;
    } else if (l == 127) {
      literal(i - 126, 127);
      l = 0;
    }
  }
  // Only a row that ends in zero bytes leaves something pending here.
  if (r == 1) literal(n, 1);
  // The last zero was also paired with the zero past the row, so r is already the full count: 5 5
  // 5 0 0 ends with r = 2.
  if (r > 1) repeat(r, b(n));
  if (l > 0) literal(n + 1 - l, l);
  return o.size();
}

std::size_t COMPR2(std::span<const std::uint8_t> row, std::span<std::uint8_t> out) {
  return pack_blocks(row, out, kMethod2Headers);
}

std::size_t COMPR3(std::span<const std::uint8_t> row, std::span<const std::uint8_t> seed, std::span<std::uint8_t> out) {
  Out o(out);
  const std::size_t B = row.size();
  auto seed_at = [&](std::size_t i) -> std::uint8_t { return i < seed.size() ? seed[i] : 0; };
  std::size_t offset = 0;
  std::size_t i = 0;
  while (i < B) {
    // Matching bytes only lengthen the offset, so a row equal to its seed gives no output.
    if (row[i] == seed_at(i)) {
      ++offset;
      ++i;
      continue;
    }
    // The last byte of the row always goes as a replacement of its own.
    std::size_t m = 1;
    while (m < 8 && i + m < B - 1 && row[i + m] != seed_at(i + m)) ++m;
    // Replacement count less one in the top three bits, offset in the low five: m = 3 after 5
    // matches gives 69.
    o.put(static_cast<int>((m - 1) * 32 + (offset < 31 ? offset : 31)));
    // An offset of exactly 31 still needs a following byte, 0; an offset of 300 is sent as 31,
    // 255, 14.
    if (offset >= 31) {
      std::size_t rest = offset - 31;
      while (rest >= 255) {
        o.put(255);
        rest -= 255;
      }
      o.put(static_cast<int>(rest));
    }
    o.put(row.subspan(i, m));
    offset = 0;
    i += m;
  }
  return o.size();
}

}  // namespace page_out
