// The run-length coding of one CCRF raster line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace page_out {

// Literal blocks of m bytes as 80h + m and the bytes, repeat blocks of k copies as k and the
// byte; the blocks are chosen as for PCL method 2.
std::size_t CPRCRF(std::span<const std::uint8_t> line, std::span<std::uint8_t> out);

}  // namespace page_out
