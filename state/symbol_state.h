// The symbol settings that the symbol commands set and a search address resets.
#pragma once

#include <array>
#include <cstdint>

namespace state {

struct SymbolState {
  float height = 0.0f;        // inches
  float angle = 0.0f;         // radians, counter-clockwise from +X, in [0, 2*pi)
  float spacing = 1.0f;       // multiples of the height
  float aspectRatio = 1.0f;
  float slant = 0.0f;
  std::int32_t toleranceLevel = 3;   // character chordal tolerance level
  std::int32_t plotterFont = 0;
  std::int32_t characterRotation = 0;  // degrees 0 to 359
  std::int32_t symbolSet = 0;          // 0 to 4; a reset leaves it

  // Start values of a search address reset (the symbol set stays).
  void reset() {
    const auto set = symbolSet;
    *this = SymbolState{};
    symbolSet = set;
  }
};

// Arc and circle chordal tolerance level, 0 to 9.
struct CurveState {
  std::int32_t toleranceLevel = 7;
};

// The user-defined symbols of sets 3 and 4, codes 288 to 479: byte 0 of a record is the
// stroke count (a signed byte), bytes 1 to 510 the stroke bytes. Empty until defined.
struct UserSymbolStore {
  static constexpr std::int32_t kFirstCode = 288;
  static constexpr std::int32_t kRecords = 192;
  static constexpr std::int32_t kRecordSize = 511;
  using Record = std::array<std::uint8_t, kRecordSize>;
  std::array<Record, kRecords> records{};
};

}  // namespace state
