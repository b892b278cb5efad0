// PCL raster compression methods 1 (run length), 2 (packed bits) and 3 (delta row), and the
// packed-bits block choice that the CCRF line coding shares. Pure functions over bytes: the
// encoding goes to `out` and its length is returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace page_out {

// Room enough for any encoding of n bytes by any of the methods.
constexpr std::size_t encoded_bound(std::size_t n) { return 2 * n + 16; }

std::size_t COMPR1(std::span<const std::uint8_t> row, std::span<std::uint8_t> out);
std::size_t COMPR2(std::span<const std::uint8_t> row, std::span<std::uint8_t> out);
// The row against the seed row of the same length.
std::size_t COMPR3(std::span<const std::uint8_t> row, std::span<const std::uint8_t> seed, std::span<std::uint8_t> out);

// The header bytes of a packed-bits coding: a literal block of m bytes starts with
// literalBase + m, a repeat block of k copies with repeatBase + repeatSign * k (mod 256).
struct BlockHeaders {
  int literalBase;
  int repeatBase;
  int repeatSign;
};
constexpr BlockHeaders kMethod2Headers{.literalBase = -1, .repeatBase = 257, .repeatSign = -1};

std::size_t pack_blocks(std::span<const std::uint8_t> row, std::span<std::uint8_t> out, BlockHeaders headers);

}  // namespace page_out
