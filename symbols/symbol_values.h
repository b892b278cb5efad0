// The one-byte values of SYMBOL CHARACTERISTICS, carried in the low 8 bits of a delta part.
#pragma once

#include <cstdint>

namespace symbols {

// Pass-through codes of SYMBOL CHARACTERISTICS: short form (three deltas) and long form (four).
inline constexpr std::int32_t kSymbolCharacteristicsShort = 0x5E;
inline constexpr std::int32_t kSymbolCharacteristicsLong = 0x5F;

// Sign-magnitude fixed point: bit 7 sign, bits 6 to 4 the integer part, bits 3 to 0 sixteenths.
constexpr float fixed_point_byte(std::int32_t component) {
  const auto b = static_cast<std::uint32_t>(component) & 0xFFu;
  const float magnitude = static_cast<float>((b >> 4) & 7u) + static_cast<float>(b & 15u) / 16.0f;
  return (b & 0x80u) != 0 ? -magnitude : magnitude;
}

// Slant: bit 7 sign, bits 6 to 0 a magnitude in 127ths.
constexpr float slant_byte(std::int32_t component) {
  const auto b = static_cast<std::uint32_t>(component) & 0xFFu;
  const float magnitude = static_cast<float>(b & 0x7Fu) / 127.0f;
  return (b & 0x80u) != 0 ? -magnitude : magnitude;
}

}  // namespace symbols
