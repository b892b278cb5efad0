// The relative move of the CalComp 960 stream, for the writer and its tests.
#pragma once

#include <cstdint>

#include "vector_out/byte_sink.h"

namespace vector_out {

// Number of equal pieces a move by (dx, dy) is written in: each fits a signed 16-bit field.
std::int64_t move960_pieces(std::int64_t dy, std::int64_t dx);
// Writes the move as 0x40, X high, X low, Y high, Y low, once per piece.
void DEL960(ByteSink& sink, std::int64_t dy, std::int64_t dx);

}  // namespace vector_out
