// SYMVEC, CHRVEC and NIBBLE: glyph points in plotter steps, the advance, and the symbol state
// that scales, slants and turns them.

#include <cmath>

#include "state/run_context.h"
#include "symbols/angles.h"
#include "symbols/character_generator.h"
#include "tests/symbols/symbol_fixture.h"

namespace symbols_test {
namespace {

// Runs the symbol routines directly, with no message to decode, and compares the plot records and
// the position they leave in the run context. A test sets height, angle, slant or spacing first,
// then calls plot with a symbol code, and reads the records afterwards. Latin codes are the ASCII
// value less 16, so 49 is "A", and codes from 288 on index the user records. A capital is 15 units
// high and the advance is 15 units as well: kTenthInch gives 203.2 steps, or 13.55 a unit, while
// kUnit10 gives 10 steps a unit.
struct Generator : CommandRun {
  Generator() {
    ctx.symbols.height = kTenthInch;
    ctx.message.messageCount = 1;
  }
  void plot(std::int32_t code) { symbols::SYMVEC(ctx, code); }
};

// Each "A" leaves five records: a move and two strokes for the legs, then a move and one stroke
// for the bar. Its apex at unit (5,15) becomes 5 * 13.55 = 68 and 15 * 13.55 = 203.
TEST(SYMVEC, ThreeCapitalAAreOneHeightApart) {
  Generator run;
  for (int k = 0; k < 3; ++k) run.plot(49);
  const auto r = run.records();
  ASSERT_EQ(r.size(), 15u);
  const std::vector<VectorRecord> first{{0, 0, M}, {68, 203, D}, {135, 0, D}, {27, 81, M}, {108, 81, D}};
  EXPECT_EQ(std::vector<VectorRecord>(r.begin(), r.begin() + 5), first);
  EXPECT_EQ(r[5], (VectorRecord{203, 0, M}));
  EXPECT_EQ(r[6], (VectorRecord{271, 203, D}));  // apex of the second "A"
  EXPECT_EQ(r[10], (VectorRecord{406, 0, M}));
  // The position is rounded after each symbol, so three advances give 3 * 203 = 609; the unrounded
  // sum of 609.6 would give 610.
  EXPECT_EQ(run.ctx.plot.currentX, 609);
  EXPECT_EQ(run.ctx.plot.currentY, 0);
}

// The advance does not depend on whether anything is drawn: centred symbols draw but stay where
// they are, while empty and undefined codes draw nothing and still move on by one height.
TEST(SYMVEC, CentredSymbolsStayAndSpaceAdvances) {
  struct Case {
    const char* name;
    std::int32_t code;
    std::size_t records;
    std::int32_t advance;
  };
  const Case cases[] = {
      {"centred square", 0, 7, 0},
      {"centred dot", 15, 7, 0},
      {"space", 16, 0, 203},
      {"delete", 111, 0, 203},
      {"empty 208", 208, 0, 203},
      {"user symbol never defined", 300, 0, 203},
      {"code 511", 511, 0, 203},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Generator run;
    // A start away from the origin shows that the advance is added to the old position.
    run.ctx.plot.currentX = 1000;
    run.ctx.plot.currentY = 500;
    run.plot(c.code);
    EXPECT_EQ(run.records().size(), c.records);
    EXPECT_EQ(run.ctx.plot.currentX, 1000 + c.advance);
    EXPECT_EQ(run.ctx.plot.currentY, 500);
  }
}

TEST(SYMVEC, CentredSquareIsDrawnAboutTheOrigin) {
  Generator run;
  run.ctx.symbols.height = kUnit10;
  run.ctx.plot.currentX = 1000;
  run.ctx.plot.currentY = 1000;
  run.plot(0);
  // The record opens with the centring escape, which takes 7 units off both axes. Stored point
  // (7,7) thus becomes the origin itself, and (0,14) becomes (-7,7), which at 10 steps a unit is
  // (930,1070).
  const std::vector<VectorRecord> want{{1000, 1000, M}, {1000, 1070, D}, {930, 1070, D}, {930, 930, D},
                                      {1070, 930, D},   {1070, 1070, D}, {1000, 1070, D}};
  EXPECT_EQ(run.records(), want);
}

TEST(SYMVEC, DescenderShiftLowersTheRest) {
  Generator run;
  run.ctx.symbols.height = kUnit10;
  // The stored strokes are (0,5), shift, (1,2), (3,0), (5,0), (7,2), (7,12). The shift stays in
  // force for the points after it, so (7,12) is plotted at 12 - 4 = 8.
  run.plot(87);  // "g": a move to (0,5), shift -4, then (1,-2) ...
  const auto r = run.records();
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[0], (VectorRecord{0, 50, M}));
  EXPECT_EQ(r[1], (VectorRecord{10, -20, M}));
  EXPECT_EQ(r[2], (VectorRecord{30, -40, D}));
  EXPECT_EQ(r[5], (VectorRecord{70, 80, D}));  // (7,8): the stroke goes back up to the x-height
}

// The angle turns both the glyph and the direction of the advance, but the character rotation
// turns the glyph alone. A negative height changes the sign of both, which looks like a half turn.
TEST(SYMVEC, StateTurnsSlantsAndMirrors) {
  struct Case {
    const char* name;
    std::int32_t code;
    float height;
    float angle;
    std::int32_t rotation;
    float slant;
    VectorRecord second;  // first drawn point
    std::int32_t advanceX, advanceY;
  };
  const float halfPi = symbols::kPi / 2.0f;
  const Case cases[] = {
      {"angle 0", 49, kTenthInch, 0.0f, 0, 0.0f, {68, 203, D}, 203, 0},
      {"angle pi/2 turns glyph and advance", 49, kTenthInch, halfPi, 0, 0.0f, {-203, 68, D}, 0, 203},
      {"rotation 90 turns the glyph only", 49, kTenthInch, 0.0f, 90, 0.0f, {-203, 68, D}, 203, 0},
      {"angle pi turns both", 49, kTenthInch, symbols::kPi, 0, 0.0f, {-68, -203, D}, -203, 0},
      {"negative height mirrors through the origin", 49, -kTenthInch, 0.0f, 0, 0.0f, {-68, -203, D}, -203, 0},
      {"slant 1 shifts the top by one height", 53, kTenthInch, 0.0f, 0, 1.0f, {0, 0, D}, 203, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Generator run;
    auto& s = run.ctx.symbols;
    s.height = c.height;
    s.angle = c.angle;
    s.characterRotation = c.rotation;
    s.slant = c.slant;
    run.plot(c.code);
    const auto r = run.records();
    ASSERT_GE(r.size(), 3u);
    // The slanted row has its own three points, and its value of second is not compared. The shift
    // grows with the height in the glyph: (9 + 15) * 13.55 = 325 at the top, nothing at the base.
    if (c.slant != 0.0f) {
      // "E": P (9,15) D (0,15) (0,0): the top row moves right by 15 units, the base stays.
      EXPECT_EQ(r[0], (VectorRecord{325, 203, M}));
      EXPECT_EQ(r[1], (VectorRecord{203, 203, D}));
      EXPECT_EQ(r[2], (VectorRecord{0, 0, D}));
    } else {
      // The first record is the move to the origin, which no turn can change, so the second is the
      // earliest one that shows the state at work.
      EXPECT_EQ(r[1], c.second);
    }
    EXPECT_EQ(run.ctx.plot.currentX, c.advanceX);
    EXPECT_EQ(run.ctx.plot.currentY, c.advanceY);
  }
}

TEST(SYMVEC, SpacingScalesTheAdvance) {
  Generator run;
  // The factor applies to the unrounded height: 1.5 * 203.2 = 304.8.
  run.ctx.symbols.spacing = 1.5f;
  run.plot(16);
  EXPECT_EQ(run.ctx.plot.currentX, 305);  // 304.8 rounded
}

TEST(SYMVEC, HeightNotDefinedStopsTheRun) {
  Generator run;
  // A height this small counts as not defined although it is positive.
  run.ctx.symbols.height = 0.0009f;
  try {
    run.plot(49);
    FAIL() << "no stop";
  } catch (const core::FatalStop& stop) {
    // The stop arrives as an exception, after the console lines are written and before any record
    // is made; the context can still be read.
    EXPECT_EQ(stop.routine(), "SYMVEC");
  }
  EXPECT_EQ(run.last_lines(3), (std::vector<std::string>{"", "Plotting Symbols... -  Height not defined",
                                                         "Unable to plot symbols"}));
  EXPECT_TRUE(run.records().empty());
}

TEST(SYMVEC, UserSymbolRecordsAreDrawnUpToTheirCount) {
  Generator run;
  run.ctx.symbols.height = kUnit10;
  // User records start at code 288, so 479 is index 191. Byte 0 holds the stroke count and the
  // strokes follow it.
  auto& rec = run.ctx.userSymbols.records[479 - 288];
  const std::uint8_t strokes[] = {3, 0xf0, 0x00, 0xaa, 0x55};  // count 3: the fourth byte is stale
  std::copy(std::begin(strokes), std::end(strokes), rec.begin());
  run.plot(479);
  EXPECT_EQ(run.records(), (std::vector<VectorRecord>{{0, 0, M}, {100, 100, D}}));
  // A count with bit 7 set is negative: nothing is drawn.
  rec[0] = 0x90;
  // A new run starts at position 0 with the default height, hence the advance of 203 below. The
  // count 0x90 reads as -112 in a signed byte.
  Generator other;
  other.ctx.userSymbols = run.ctx.userSymbols;
  other.plot(479);
  EXPECT_TRUE(other.records().empty());
  EXPECT_EQ(other.ctx.plot.currentX, 203);
}

// The advance would pass the 32-bit limit, so the position stops at 2^31 - 1. The five records of
// the "A" are still written, none being dropped for its size.
TEST(SYMVEC, HugeSymbolsSaturateInsteadOfOverflowing) {
  Generator run;
  run.ctx.symbols.height = 3.0e6f;
  run.ctx.symbols.angle = 1.0f;
  run.ctx.plot.currentX = 2'000'000'000;
  run.plot(49);
  EXPECT_EQ(run.ctx.plot.currentX, 2'147'483'647);
  EXPECT_EQ(run.records().size(), 5u);
}

TEST(CHRVEC, MostNegativeOffsetsStillTurn) {
  // Both offsets saturate at -2^31: the sum of their squares is 2^63, one past the signed
  // 64-bit range, and the turned point lies far up and to the right.
  Generator run;
  run.ctx.symbols.height = -3.0e6f;
  run.ctx.symbols.characterRotation = 180;
  float gx = 1.0f;
  symbols::CHRVEC(run.ctx, M, gx, 1.0f);
  const auto r = run.records();
  ASSERT_EQ(r.size(), 1u);
  // Only a lower bound is set: the half turn must make both negative offsets large and positive,
  // not wrap them round.
  EXPECT_GT(r[0].x, 2'000'000'000);
  EXPECT_GT(r[0].y, 2'000'000'000);
}

TEST(NIBBLE, SplitsTheUnsignedByte) {
  struct Case {
    std::int32_t byte, high, low;
  };
  // The last row has a bit above the byte: 0x1A5 must give the nibbles of 0xA5, so the higher bits
  // are masked off.
  const Case cases[] = {{0x00, 0, 0}, {0x5F, 5, 15}, {0xF0, 15, 0}, {0xA7, 10, 7}, {0xFF, 15, 15}, {0x1A5, 10, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    // Every expected nibble lies in 0 to 15, so -1 reveals an output that was not written.
    std::int32_t high = -1, low = -1;
    symbols::NIBBLE(c.byte, high, low);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(low, c.low);
  }
}

}  // namespace
}  // namespace symbols_test
