// One record of the vector file: the only thing the decoder hands to the writers.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace record {

namespace code {
constexpr std::int16_t kDraw = 2;
constexpr std::int16_t kMove = 3;
constexpr std::int16_t kPenBase = 10;      // 10 + pen, pens 0 to 16
constexpr std::int16_t kAddressBase = 1000;  // 1000 + search address
constexpr std::int16_t kEndOfPlot = 1999;
}  // namespace code

struct VectorRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t code = 0;
  friend bool operator==(const VectorRecord&, const VectorRecord&) = default;
};

constexpr std::size_t kRecordSize = 10;

// Little-endian layout: X at 0, Y at 4, CODE at 8.
inline void encode_record(const VectorRecord& r, std::uint8_t* out) {
  auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put(0, static_cast<std::uint32_t>(r.x), 4);
  put(4, static_cast<std::uint32_t>(r.y), 4);
  put(8, static_cast<std::uint16_t>(r.code), 2);
}

inline VectorRecord decode_record(const std::uint8_t* in) {
  auto get = [&](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return v;
  };
  return VectorRecord{static_cast<std::int32_t>(get(0, 4)), static_cast<std::int32_t>(get(4, 4)),
                      static_cast<std::int16_t>(static_cast<std::uint16_t>(get(8, 2)))};
}

}  // namespace record
