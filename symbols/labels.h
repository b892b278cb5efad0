// The label of a symbol string: its printable characters with the position, height and
// direction the string is drawn at, after the transform of the plot.
#pragma once

#include <cstdint>
#include <span>

namespace state {
struct RunContext;
}

namespace symbols {

// Keeps the label of a string about to be drawn from the current pen position with the
// current symbol height and angle. Characters below 32 (the centred symbols) and above 126
// are not text; a string without text leaves no label.
void note_label(state::RunContext& ctx, std::span<const std::uint8_t> characters);

}  // namespace symbols
