// The font of the PDF's invisible text: a Type 3 font of its own making for the printable
// ASCII characters, every glyph 0.6 em wide with a minimal contour (a small square at the
// baseline) so that readers that skip outline-less glyphs still search it, standard glyph
// names and a ToUnicode map for text extraction. The text is written in rendering mode 3,
// neither filled nor stroked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

inline constexpr char32_t kFirstCharacter = 32;
inline constexpr char32_t kLastCharacter = 126;
// The advance of every glyph in thousandths of an em.
inline constexpr int kGlyphAdvance = 600;

// A whole stream object body: "<< /Length n ... >>\nstream\n" data "\nendstream".
std::string stream_object(std::string_view data, std::string_view moreEntries = {});

// The font dictionary; all glyph names share the one glyph procedure.
std::string text_font_dictionary(std::int32_t glyphObject, std::int32_t toUnicodeObject);
// The glyph procedure: the advance and a square of 1/100 em.
std::string glyph_procedure();
// The ToUnicode CMap: codes 32 to 126 are those characters.
std::string to_unicode_map();

// A text object that puts `text` (characters outside 32 to 126 left out) invisibly at the
// text matrix [a b c d e f], in the font of resource name /T1 at size 1.
std::string invisible_text(std::string_view text, const double (&matrix)[6]);

}  // namespace archive
