// Vector records written by hand in tests: draw(x, y), move(x, y), pen(p), marker(address).
#pragma once

#include <cstdint>

#include "record/vector_record.h"

namespace support {

struct Rec {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t code = 0;
};

inline Rec draw(std::int32_t x, std::int32_t y) { return {x, y, record::code::kDraw}; }
inline Rec move(std::int32_t x, std::int32_t y) { return {x, y, record::code::kMove}; }
inline Rec pen(int p) { return {0, 0, static_cast<std::int16_t>(record::code::kPenBase + p)}; }
inline Rec marker(int address) { return {0, 0, static_cast<std::int16_t>(record::code::kAddressBase + address)}; }

}  // namespace support
