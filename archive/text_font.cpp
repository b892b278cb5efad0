/*
 * Builds the PDF text for a font and for the page content that uses it, as strings that the caller
 * places into objects. The font dictionary refers by object number to the glyph procedure and the
 * ToUnicode map, so their numbers must be known before it is made. stream_object wraps stream data
 * into an object body. The character range and the advance come from the header's constants, which
 * keep names, widths, procedure and map in step.
 */
#include "archive/text_font.h"

#include <cmath>
#include <cstdio>

namespace archive {

namespace {

// The standard names of the glyphs of codes 32 to 126.
constexpr std::string_view kGlyphNames[] = {
    "space",      "exclam",    "quotedbl",     "numbersign", "dollar",     "percent",    "ampersand",
    "quotesingle", "parenleft", "parenright",  "asterisk",   "plus",       "comma",      "hyphen",
    "period",     "slash",     "zero",         "one",        "two",        "three",      "four",
    "five",       "six",       "seven",        "eight",      "nine",       "colon",      "semicolon",
    "less",       "equal",     "greater",      "question",   "at",         "A",          "B",
    "C",          "D",         "E",            "F",          "G",          "H",          "I",
    "J",          "K",         "L",            "M",          "N",          "O",          "P",
    "Q",          "R",         "S",            "T",          "U",          "V",          "W",
    "X",          "Y",         "Z",            "bracketleft", "backslash", "bracketright", "asciicircum",
    "underscore", "grave",     "a",            "b",          "c",          "d",          "e",
    "f",          "g",         "h",            "i",          "j",          "k",          "l",
    "m",          "n",         "o",            "p",          "q",          "r",          "s",
    "t",          "u",         "v",            "w",          "x",          "y",          "z",
    "braceleft",  "bar",       "braceright",   "asciitilde",
};
// A name's place in the table gives its code: "A" is entry 33, so 32 + 33 = 65. This catches a
// missing or an extra name, but not two names swapped.
static_assert(std::size(kGlyphNames) == kLastCharacter - kFirstCharacter + 1);

// A real in few characters: six decimals at most, trailing zeros cut, never "-0".
std::string real(double v) {
  // Anything smaller would print as 0.000000, or as -0.000000 when negative.
  if (std::fabs(v) < 5e-7) return "0";
  char text[48];
  std::snprintf(text, sizeof text, "%.6f", v);
  std::string t(text);
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

}  // namespace

std::string stream_object(std::string_view data, std::string_view moreEntries) {
  // /Length counts the data alone, not the line break put before endstream.
  std::string out = "<< /Length " + std::to_string(data.size());
  if (!moreEntries.empty()) out += " " + std::string(moreEntries);
  out += " >>\nstream\n";
  out += data;
  return out + "\nendstream";
}

std::string text_font_dictionary(std::int32_t glyphObject, std::int32_t toUnicodeObject) {
  const std::string glyph = " " + std::to_string(glyphObject) + " 0 R";
  // Every entry starts with a space. /Differences and /CharProcs need it after what comes before
  // them; /Widths follows a bracket and drops its first one below.
  std::string differences, procedures, widths;
  for (const auto name : kGlyphNames) {
    differences += " /" + std::string(name);
    procedures += " /" + std::string(name) + glyph;
    widths += " " + std::to_string(kGlyphAdvance);
  }
  return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 " + std::to_string(kGlyphAdvance) +
         " 1000] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs <<" + procedures +
         " >> /Encoding << /Type /Encoding /Differences [" + std::to_string(kFirstCharacter) + differences +
         "] >> /FirstChar " + std::to_string(kFirstCharacter) + " /LastChar " + std::to_string(kLastCharacter) +
         " /Widths [" + widths.substr(1) + "] /Resources << >> /ToUnicode " + std::to_string(toUnicodeObject) +
         " 0 R >>";
}

// The first number is the advance and must equal the /Widths entries; the four before d1 are the
// bounding box of the square.
std::string glyph_procedure() { return std::to_string(kGlyphAdvance) + " 0 0 0 10 10 d1\n0 0 10 10 re f"; }

// One range is enough because codes and characters run in parallel: it reads <20> <7E> <0020>, so
// code 41 (hexadecimal) gives U+0041.
std::string to_unicode_map() {
  char range[64];
  std::snprintf(range, sizeof range, "1 beginbfrange\n<%02X> <%02X> <%04X>\nendbfrange\n",
                static_cast<unsigned>(kFirstCharacter), static_cast<unsigned>(kLastCharacter),
                static_cast<unsigned>(kFirstCharacter));
  return std::string("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n") +
         range + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

// At font size 1 the matrix alone sets size and place: with [12 0 0 12 72 700] each character
// advances 0.6 * 12 = 7.2 units. A character left out leaves no gap, so what follows moves up.
std::string invisible_text(std::string_view text, const double (&m)[6]) {
  std::string out = "BT /T1 1 Tf 3 Tr ";
  for (const double v : m) out += real(v) + " ";
  out += "Tm (";
  for (const char c : text) {
    // Bytes from 0x80 up are skipped whether char is signed or not: as negative values by the
    // first test, else by the second.
    if (c < static_cast<char>(kFirstCharacter) || c > static_cast<char>(kLastCharacter)) continue;
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ") Tj ET\n";
}

}  // namespace archive
