// The built-in font: every record in the stroke form, the rows the controller fixes, and the
// glyph notation's encoder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "symbols/font.h"

namespace {

using symbols::font_glyphs;
using symbols::font_table;
using symbols::FontRecord;

// Checks the built-in glyph records against the rules of their stroke format, and the encoder that
// makes such records from text. Byte 0 of a record counts the strokes. A stroke holds x in its
// high nibble and y in its low one, and a high nibble of 15 marks an escape instead of a point.
// The walk decodes a record as far as its extent, and the table tests compare that extent with the
// cell a symbol must stay in.
struct Bounds {
  // The limits start inside out, so the first point replaces all four. A record without points
  // keeps xmin above xmax.
  int xmin = 99, xmax = -99, ymin = 99, ymax = -99;
};

// Walks a record as the character generator does and collects the glyph points.
Bounds walk(const FontRecord& r) {
  Bounds b;
  // The offsets add up over the whole record, while ap and bp keep the nibbles of the last point
  // as stored, before any offset.
  int hoff = 0, voff = 0, ap = 0, bp = 0;
  for (int k = 1; k <= r[0]; ++k) {
    const int a = r[k] >> 4, v = r[k] & 15;
    if (a == 15) {
      if (v == 15) {
        // The centring escape makes the last stored point count as (7,7). At the start of a record
        // that point is (0,0), so both offsets become -7 and stored 0x77 lands on the origin.
        hoff += ap - 7;
        voff += bp - 7;
      } else if (v != 0) {
        // The low nibble names the height the last point is to have from now on, and the
        // difference goes into the offset: after y = 5, 0xf1 gives 1 - 5 = -4. A nibble of zero is
        // a plain move and shifts nothing.
        voff += v - bp;
      }
      continue;
    }
    b.xmin = std::min(b.xmin, a + hoff);
    b.xmax = std::max(b.xmax, a + hoff);
    b.ymin = std::min(b.ymin, v + voff);
    b.ymax = std::max(b.ymax, v + voff);
    ap = a;
    bp = v;
  }
  return b;
}

TEST(FontTable, EveryRecordHasTheStrokeForm) {
  // These codes have no strokes at all, and no other built-in code may be empty.
  const std::set<int> empty{16, 111, 112, 208};
  for (int code = 0; code < symbols::kFontCodes; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const auto& r = font_table()[static_cast<std::size_t>(code)];
    const int n = r[0];
    // A record holds at most 32 strokes, and the bytes behind the last one must be zero.
    ASSERT_LE(n, 32);
    EXPECT_EQ(n == 0, empty.count(code) == 1);
    for (std::size_t k = static_cast<std::size_t>(n) + 1; k < r.size(); ++k) EXPECT_EQ(r[k], 0) << "byte " << k;
    if (n == 0) continue;
    EXPECT_EQ(r[1] >> 4, 15) << "starts with an escape";
    // An escape acts on the points after it, so one at the end would have no effect.
    EXPECT_NE(r[static_cast<std::size_t>(n)] >> 4, 15) << "ends with a point";
    const auto b = walk(r);
    // Codes below 16 are centred and reach at most 7 units to each side of the origin. The others
    // start at x = 0 and may go 4 units below the baseline.
    if (code < 16) {
      EXPECT_EQ(r[1], 0xFF) << "centred";
      EXPECT_GE(b.xmin, -7);
      EXPECT_LE(b.xmax, 7);
      EXPECT_GE(b.ymin, -7);
      EXPECT_LE(b.ymax, 7);
    } else {
      EXPECT_GE(b.xmin, 0);
      EXPECT_LE(b.xmax, 14);
      EXPECT_GE(b.ymin, -4);
      EXPECT_LE(b.ymax, 15);
    }
  }
}

TEST(FontTable, LettersAndDigitsStayInTheirCell) {
  struct Range {
    int first, last, width, bottom, top;
  };
  // A code is the ASCII value less 16: "0" is 48 - 16 = 32, "A" is 49 and "a" is 81.
  const Range ranges[] = {
      {32, 41, 10, 0, 15},   // digits
      {49, 74, 10, 0, 15},   // capitals
      {81, 106, 10, -4, 15}, // small letters
  };
  for (const auto& g : ranges) {
    for (int code = g.first; code <= g.last; ++code) {
      SCOPED_TRACE("code " + std::to_string(code));
      const auto b = walk(font_table()[static_cast<std::size_t>(code)]);
      EXPECT_GE(b.xmin, 0);
      EXPECT_LE(b.xmax, g.width);
      EXPECT_GE(b.ymin, g.bottom);
      EXPECT_LE(b.ymax, g.top);
    }
  }
  // Descenders reach below the baseline, the others stand on it.
  for (const char c : std::string("gjpqy")) EXPECT_EQ(walk(font_table()[static_cast<std::size_t>(c - 16)]).ymin, -4) << c;
  for (const char c : std::string("acemnorsuvwxz")) EXPECT_EQ(walk(font_table()[static_cast<std::size_t>(c - 16)]).ymin, 0) << c;
}

TEST(FontTable, FixedRowsAreExact) {
  struct Row {
    int code;
    std::vector<std::uint8_t> strokes;
  };
  // Code 49 reads as a move to (0,0), strokes to (5,15) and (10,0), then a move to (2,6) and a
  // stroke to (8,6).
  const Row rows[] = {
      {0, {0xff, 0x77, 0x7e, 0x0e, 0x00, 0xe0, 0xee, 0x7e}},
      {32, {0xf0, 0x04, 0x0b, 0x1d, 0x2e, 0x4f, 0x5f, 0x7e, 0x8d, 0x9b, 0x94, 0x82, 0x71, 0x50, 0x40, 0x21, 0x12, 0x04}},
      {49, {0xf0, 0x00, 0x5f, 0xa0, 0xf0, 0x26, 0x86}},
      {53, {0xf0, 0x9f, 0x0f, 0x00, 0x90, 0xf0, 0x08, 0x88}},
      {87, {0xf0, 0x05, 0xf1, 0x12, 0x30, 0x50, 0x72, 0x7c, 0xf0, 0x7a, 0x5c, 0x3c, 0x1a, 0x16, 0x34, 0x54, 0x76}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("code " + std::to_string(row.code));
    const auto& r = font_table()[static_cast<std::size_t>(row.code)];
    ASSERT_EQ(r[0], row.strokes.size());
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 1, r.begin() + 1 + r[0]), row.strokes);
  }
}

TEST(FontTable, GlyphSourceIsInCodeOrderWithNames) {
  ASSERT_EQ(font_glyphs().size(), 288u);
  for (int code = 0; code < 288; ++code) {
    // The index must equal the code. The 288 glyphs fill three sets of 96.
    EXPECT_EQ(font_glyphs()[static_cast<std::size_t>(code)].code, code);
    EXPECT_FALSE(font_glyphs()[static_cast<std::size_t>(code)].name.empty()) << code;
  }
}

TEST(GlyphNotation, EncodesEscapesAndPoints) {
  struct Case {
    const char* strokes;
    std::vector<std::uint8_t> bytes;
  };
  // "P" becomes 0xf0 and "C" 0xff, after which 7 is added to both coordinates: 7,8 gives 0xef. "S"
  // stores the last nibble plus the shift, so 14 - 4 gives 0xfa, and later points have the shift
  // taken off: 11 + 4 = 15 gives 0x3f.
  const Case cases[] = {
      {"", {}},
      {"P 0,0 14,15", {0xf0, 0x00, 0xef}},
      {"C 0,0 -7,-7 7,8", {0xff, 0x77, 0x00, 0xef}},
      {"P 0,5 S-4 1,-2", {0xf0, 0x05, 0xf1, 0x12}},
      {"P 3,14 S-4 3,11 3,-4", {0xf0, 0x3e, 0xfa, 0x3f, 0x30}},
      {"S2 0,2", {0xf2, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strokes);
    const auto r = symbols::encode_glyph(c.strokes);
    ASSERT_EQ(r[0], c.bytes.size());
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 1, r.begin() + 1 + r[0]), c.bytes);
  }
}

TEST(GlyphNotation, RefusesWhatTheStrokeFormCannotHold) {
  // A shift must leave a nibble that fits the escape: from 0, S-4 would need -4. The long row has
  // one escape and 32 points, one stroke more than a record holds.
  const char* bad[] = {
      "0,0",              // no leading escape
      "P 15,0",           // a = 15 is an escape
      "P 0,16",           // above the nibble
      "P 0,-1",           // below the baseline without a shift
      "P 0,0 S-4",        // shift from b = 0 is not reachable
      "P 0,5 S-4",        // ends with an escape
      "P 0,0 x",          // not a token
      "P 1;2",            // no comma
      "P 0,0 1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9 10,10 11,11 12,12 13,13 14,14 0,0 1,1 2,2 3,3 4,4 5,5 6,6 "
      "7,7 8,8 9,9 10,10 11,11 12,12 13,13 14,14 0,0 1,1",  // 33 strokes
  };
  for (const char* s : bad) {
    SCOPED_TRACE(s);
    // The kind of exception is left open; only the refusal itself counts.
    EXPECT_ANY_THROW(symbols::encode_glyph(s));
  }
}

}  // namespace
