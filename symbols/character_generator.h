// The character generator: draws one symbol of the built-in font or of the user symbol store
// at the character origin (the current plotter position), scaled, slanted and rotated by the
// symbol state.
#pragma once

#include <cstdint>


namespace state {
struct RunContext;
}

namespace symbols {

inline constexpr std::int32_t kHighestCode = 511;

// Draws symbol `code` (0 to 511) and advances the origin unless it is a centred symbol.
void SYMVEC(state::RunContext& ctx, std::int32_t code);
// Draws (pen 2) or moves (pen 3) to a glyph point given in units of the height; the slant is
// applied to glyphX in place.
void CHRVEC(state::RunContext& ctx, std::int32_t pen, float& glyphX, float glyphY);
// The two 4-bit halves of a byte.
void NIBBLE(std::int32_t byte, std::int32_t& high, std::int32_t& low);

}  // namespace symbols
