// The stroke notation of the built-in font and its translation into 33-byte font records.
//
// A glyph is a list of tokens separated by blanks:
//   x,y   a glyph point in glyph units from the character origin (15 units = the height);
//         reached with the pen down unless an escape precedes it
//   P     the next point is reached with the pen up                      (stroke byte F0)
//   C     re-origin about the last point: at the start of a glyph this puts (0,0) of the
//         notation on glyph point (7,7), the centre of a centred symbol   (FF)
//   S-4   vertical shift: everything after it is lowered to offset -4     (F1 to FE)
// The encoder works out the stroke bytes, and refuses (at compile time, for the built-in
// table) any point or shift the stroke form cannot express.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace symbols {

inline constexpr std::int32_t kFontCodes = 288;
inline constexpr std::size_t kFontRecordSize = 33;
inline constexpr std::int32_t kMaxStrokes = 32;
using FontRecord = std::array<std::uint8_t, kFontRecordSize>;

struct GlyphSource {
  std::int32_t code;
  std::string_view name;
  std::string_view strokes;
};

namespace detail {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Parses a signed decimal number at text[i], advancing i.
constexpr std::int32_t parse_number(std::string_view text, std::size_t& i) {
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  if (i >= text.size() || !is_digit(text[i])) throw "glyph: number expected";
  std::int32_t v = 0;
  while (i < text.size() && is_digit(text[i])) {
    v = v * 10 + (text[i] - '0');
    if (v > 99) throw "glyph: number out of range";
    ++i;
  }
  return negative ? -v : v;
}

}  // namespace detail

constexpr FontRecord encode_glyph(std::string_view strokes) {
  FontRecord record{};
  std::int32_t n = 0;
  std::int32_t hoff = 0, voff = 0, aPrev = 0, bPrev = 0;
  bool escapePending = false;
  auto put = [&](std::int32_t byte) {
    if (n >= kMaxStrokes) throw "glyph: more than 32 strokes";
    record[static_cast<std::size_t>(++n)] = static_cast<std::uint8_t>(byte);
  };
  std::size_t i = 0;
  while (i < strokes.size()) {
    const char c = strokes[i];
    if (detail::is_blank(c)) {
      ++i;
      continue;
    }
    if (n == 0 && c != 'P' && c != 'C' && c != 'S') throw "glyph: must start with an escape";
    if (c == 'P') {
      put(0xF0);
      ++i;
      escapePending = true;
    } else if (c == 'C') {
      put(0xFF);
      hoff += aPrev - 7;
      voff += bPrev - 7;
      ++i;
      escapePending = true;
    } else if (c == 'S') {
      ++i;
      const std::int32_t target = detail::parse_number(strokes, i);
      const std::int32_t b = target - voff + bPrev;
      if (b < 1 || b > 14) throw "glyph: shift not reachable from the last point";
      put(0xF0 | b);
      voff = target;
      escapePending = true;
    } else {
      const std::int32_t x = detail::parse_number(strokes, i);
      if (i >= strokes.size() || strokes[i] != ',') throw "glyph: comma expected";
      ++i;
      const std::int32_t y = detail::parse_number(strokes, i);
      const std::int32_t a = x - hoff;
      const std::int32_t b = y - voff;
      if (a < 0 || a > 14 || b < 0 || b > 15) throw "glyph: point outside the stroke range";
      put(a * 16 + b);
      aPrev = a;
      bPrev = b;
      escapePending = false;
    }
    if (i < strokes.size() && !detail::is_blank(strokes[i])) throw "glyph: blank expected";
  }
  if (escapePending) throw "glyph: ends with an escape";
  record[0] = static_cast<std::uint8_t>(n);
  return record;
}

}  // namespace symbols
