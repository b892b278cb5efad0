
#include "vector_out/pci_encoding.h"

#include <algorithm>

#include "core/rounding.h"
#include "vector_out/units.h"

namespace vector_out {
namespace {

struct Counts {
  std::int32_t nx, ny;
};

// Signed digit counts of the delta characters 16 to 63, in character order.
constexpr std::array<Counts, 48> kDeltaTable{{
    {3, 3},  {-3, 3}, {3, -3},  {-3, -3},  // 16
    {2, 2},  {-2, 2}, {2, -2},  {-2, -2},  // 20
    {1, 1},  {-1, 1}, {1, -1},  {-1, -1},  // 24
    {0, 3},  {-3, 0}, {3, 0},   {0, -3},   // 28
    {0, 2},  {-2, 0}, {2, 0},   {0, -2},   // 32
    {0, 1},  {-1, 0}, {1, 0},   {0, -1},   // 36
    {2, 3},  {-2, 3}, {2, -3},  {-2, -3},  // 40
    {1, 3},  {-1, 3}, {1, -3},  {-1, -3},  // 44
    {3, 2},  {-3, 2}, {3, -2},  {-3, -2},  // 48
    {3, 1},  {-3, 1}, {3, -1},  {-3, -1},  // 52
    {1, 2},  {-1, 2}, {1, -2},  {-1, -2},  // 56
    {2, 1},  {-2, 1}, {2, -1},  {-2, -1},  // 60
}};

// The delta character of every (nx, ny), indexed by (nx + 3) * 7 + ny + 3; -1 for (0, 0).
constexpr std::array<std::int32_t, 49> kCharacterOfCounts = [] {
  std::array<std::int32_t, 49> table{};
  table.fill(-1);
  for (std::size_t i = 0; i < kDeltaTable.size(); ++i)
    table[static_cast<std::size_t>((kDeltaTable[i].nx + 3) * 7 + kDeltaTable[i].ny + 3)] = static_cast<std::int32_t>(16 + i);
  return table;
}();

struct Digits {
  std::int32_t count = 0;  // signed
  std::array<std::int64_t, 3> d{};
};

Digits digits_of(std::int64_t e, std::int64_t r) {
  Digits out;
  const std::int64_t a = e < 0 ? -e : e;
  const std::int32_t s = e < 0 ? -1 : 1;
  const std::int64_t r2 = r * r;
  if (a <= 0xFFFFFFFF && r2 <= 0xFFFFFFFF) {
    // The same digits in 32-bit division, which is much faster; every split move lands here.
    const auto a32 = static_cast<std::uint32_t>(a);
    const auto r32 = static_cast<std::uint32_t>(r);
    const auto rr32 = static_cast<std::uint32_t>(r2);
    if (a > r2) {
      out.count = 3 * s;
      const std::uint32_t low = a32 % rr32;
      out.d = {a32 / rr32, low / r32, low % r32};
    } else if (a > r) {
      out.count = 2 * s;
      out.d = {a32 / r32, a32 % r32, 0};
    } else if (a > 0) {
      out.count = s;
      out.d = {a, 0, 0};
    }
    return out;
  }
  if (a > r2) {
    out.count = 3 * s;
    out.d = {a / r2, (a % r2) / r, a % r};
  } else if (a > r) {
    out.count = 2 * s;
    out.d = {a / r, a % r, 0};
  } else if (a > 0) {
    out.count = s;
    out.d = {a, 0, 0};
  }
  return out;
}

bool digits_fit(std::int64_t e, std::int64_t r, std::int64_t maxDigit) {
  const Digits g = digits_of(e, r);
  const auto n = static_cast<std::size_t>(g.count < 0 ? -g.count : g.count);
  for (std::size_t i = 0; i < n; ++i)
    if (g.d[i] > maxDigit) return false;
  return true;
}

std::int64_t part_of(std::int64_t d, std::int64_t parts) {
  return core::nearest_steps(static_cast<double>(d) / static_cast<double>(parts));
}

}  // namespace

std::int32_t delta_character(std::int32_t nx, std::int32_t ny) {
  if (nx < -3 || nx > 3 || ny < -3 || ny > 3) return -1;
  return kCharacterOfCounts[static_cast<std::size_t>((nx + 3) * 7 + ny + 3)];
}

DeltaChunk encode_delta(std::int64_t ex, std::int64_t ey, std::int32_t radix) {
  const std::int64_t r = std::max(radix, 1);
  const Digits gx = digits_of(ex, r);
  const Digits gy = digits_of(ey, r);
  DeltaChunk chunk;
  const std::int32_t v = delta_character(gx.count, gy.count);
  if (v < 0) return chunk;
  chunk.values[chunk.size++] = v;
  for (const Digits* g : {&gx, &gy}) {
    const auto n = static_cast<std::size_t>(g->count < 0 ? -g->count : g->count);
    for (std::size_t i = 0; i < n; ++i) chunk.values[chunk.size++] = static_cast<std::int32_t>(g->d[i]);
  }
  return chunk;
}

std::int64_t delta_parts(std::int64_t dx, std::int64_t dy, std::int32_t radix, std::int32_t bias) {
  const std::int64_t ax = dx < 0 ? -dx : dx;
  const std::int64_t ay = dy < 0 ? -dy : dy;
  std::int64_t parts = std::max(ax / 32768, ay / 32768) + 1;

  // With a small radix the leading digit of a long move can exceed what one byte holds
  // after the bias: split further, to moves whose digits all fit.
  const std::int64_t r = std::max(radix, 1);
  const std::int64_t maxDigit = 255 - std::clamp(bias, 0, 255);
  if (r - 1 > maxDigit) return parts;  // the lower digits themselves overflow: no split helps
  const std::int64_t largest = (maxDigit + 1) * r * r - 1;
  if (largest < 1) return parts;
  const std::int64_t longest = std::max(ax, ay);
  // Every digit of a part no longer than `largest` fits when a leading digit equal to the
  // radix fits too: the parts need no further check.
  if (r <= maxDigit && longest <= largest) return parts;
  parts = std::max(parts, (longest + largest - 1) / largest);
  for (int tries = 0; tries < 4; ++tries) {
    if (digits_fit(part_of(dx, parts), r, maxDigit) && digits_fit(part_of(dy, parts), r, maxDigit)) break;
    ++parts;
  }
  return parts;
}

std::uint8_t message_checksum(std::int32_t bias, std::span<const std::uint8_t> bytes) {
  std::int64_t sum = bias;
  for (const std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(96 - sum % 32);
}

std::vector<std::int32_t> nibble_string(std::string_view text) {
  std::vector<std::int32_t> values;
  values.reserve(1 + 2 * text.size());
  values.push_back(static_cast<std::int32_t>(text.size()));
  for (const char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    values.push_back(b >> 4);
    values.push_back(b & 0x0F);
  }
  return values;
}

std::string_view trim_blanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace vector_out
