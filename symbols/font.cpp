#include "symbols/font.h"

namespace symbols {
namespace {

constexpr GlyphSource kGlyphs[] = {
#include "symbols/font_glyphs.inc"
};
static_assert(std::size(kGlyphs) == kFontCodes, "one glyph per symbol code");

// Every code exactly once and in order, each glyph in the stroke form: any slip in the glyph
// source stops the build here.
constexpr std::array<FontRecord, kFontCodes> build_font() {
  std::array<FontRecord, kFontCodes> table{};
  for (std::int32_t code = 0; code < kFontCodes; ++code) {
    const auto& glyph = kGlyphs[code];
    if (glyph.code != code) throw "font: glyphs out of code order";
    table[static_cast<std::size_t>(code)] = encode_glyph(glyph.strokes);
  }
  return table;
}

constexpr std::array<FontRecord, kFontCodes> kFont = build_font();

}  // namespace

const std::array<FontRecord, kFontCodes>& font_table() { return kFont; }

std::span<const GlyphSource> font_glyphs() { return kGlyphs; }

}  // namespace symbols
