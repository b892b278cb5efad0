// The built-in stroke font: 288 records of 33 bytes, one per symbol code 0 to 287.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "symbols/font_encoding.h"

namespace symbols {

// The whole table, in code order.
const std::array<FontRecord, kFontCodes>& font_table();
// The readable source of every glyph, in code order (names for the font sheet and tests).
std::span<const GlyphSource> font_glyphs();

}  // namespace symbols
