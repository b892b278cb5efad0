// Pure encoders of the PCI command language: delta characters and their radix digits, the
// split of long moves, the message checksum and the nibble form of controller strings.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vector_out {

// One delta command: the delta character value, then the X digits, then the Y digits.
struct DeltaChunk {
  std::array<std::int32_t, 7> values{};
  std::size_t size = 0;
  std::span<const std::int32_t> view() const { return {values.data(), size}; }
};

// Delta character value (16 to 63) of the signed digit counts, or -1 for (0, 0).
std::int32_t delta_character(std::int32_t nx, std::int32_t ny);

// The delta command of one move (ex, ey) with at most 3 digits per axis; a leading digit may
// equal the radix when |e| is exactly radix or radix squared.
DeltaChunk encode_delta(std::int64_t ex, std::int64_t ey, std::int32_t radix);

// In how many equal parts a move (dx, dy) is written: every part below 32768 steps, and
// every digit small enough to stay one byte once the bias is added.
std::int64_t delta_parts(std::int64_t dx, std::int64_t dy, std::int32_t radix, std::int32_t bias);

// The checksum character for the bias and the message bytes (bias already added).
std::uint8_t message_checksum(std::int32_t bias, std::span<const std::uint8_t> bytes);

// A controller string as its length and two nibble values per character, high nibble first.
std::vector<std::int32_t> nibble_string(std::string_view text);

// The string without its trailing blanks.
std::string_view trim_blanks(std::string_view text);

}  // namespace vector_out
