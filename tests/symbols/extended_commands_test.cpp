// EXTENDED CHARACTER: symbols from the selected and from any set, user symbols, operator
// messages, mirror, rotation, the 951 and RVI skip table, and every refusal.
#include "state/run_context.h"
#include "symbols/extended_commands.h"
#include "tests/symbols/symbol_fixture.h"

namespace symbols_test {
namespace {

// Decodes extended character commands and checks the symbol state, the plot records and the
// console lines they leave. The height makes one glyph unit 10 steps, so a symbol advances by 150.
// A test sets the context, builds a message of one or more commands, and passes it to run, which
// returns nothing on success or the name of the stopping routine. Commands in one message share
// the context, so a set selected by one is in force for the next. A symbol's code is its set * 96
// + row * 16 + line.
struct Extended : CommandRun {
  explicit Extended(bool listing = false) : CommandRun(listing) { ctx.symbols.height = kUnit10; }
  std::optional<std::string> run(const Message& m) {
    load(m);
    return decode();
  }
};

// Wraps a single command in a message of its own; tests that need several commands append them to
// one message themselves.
Message extended(int code, std::initializer_list<int> params = {}) {
  Message m;
  support::extended(m, code, params);
  return m;
}

TEST(ECOMND, SelectedSetChoosesTheSymbol) {
  struct Case {
    int set;
    VectorRecord first;  // the first point of the glyph
  };
  // Row 3 line 1: "A" in set 0, capital Sigma (145) in set 1.
  const Case cases[] = {{0, {0, 0, M}}, {1, {100, 150, M}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    Extended e;
    e.ctx.symbols.symbolSet = c.set;
    ASSERT_EQ(e.run(extended(3, {1})), std::nullopt);
    ASSERT_FALSE(e.records().empty());
    EXPECT_EQ(e.records().front(), c.first);
    EXPECT_EQ(e.ctx.plot.currentX, 150);
  }
}

TEST(ECOMND, UserSymbolDefinedInSetFourIsCode479) {
  Extended e;
  Message m;
  support::select_symbol_set(m, 4);
  support::define_symbol(m, 5, 15, {0xf0, 0x00, 0xaa});
  support::any_set_symbol(m, 479);
  ASSERT_EQ(e.run(m), std::nullopt);
  // Drawing from any set must leave the selected set as it was.
  EXPECT_EQ(e.ctx.symbols.symbolSet, 4);
  const auto& rec = e.ctx.userSymbols.records[479 - 288];
  // The count is byte 0 and the strokes follow, so the third stroke is byte 3.
  EXPECT_EQ(rec[0], 3);
  EXPECT_EQ(rec[3], 0xaa);
  EXPECT_EQ(e.records(), (std::vector<VectorRecord>{{0, 0, M}, {100, 100, D}}));
}

TEST(ECOMND, EmptyDefinitionAndCode511DrawNothingButAdvance) {
  Extended e;
  Message m;
  support::select_symbol_set(m, 3);
  support::define_symbol(m, 0, 0, {});
  support::extended(m, 0, {0});  // row 0 line 0 of set 3: code 288
  support::any_set_symbol(m, 511);
  ASSERT_EQ(e.run(m), std::nullopt);
  EXPECT_TRUE(e.records().empty());
  // Both symbols are empty, and each still advances by 150.
  EXPECT_EQ(e.ctx.plot.currentX, 300);
}

TEST(ECOMND, EraseEmptiesOnlyTheCurrentSet) {
  Extended e;
  // A count that is not zero in each record shows which ones the erase reaches.
  for (auto& r : e.ctx.userSymbols.records) r[0] = 2;
  Message m;
  support::select_symbol_set(m, 3);
  support::extended(m, 14);
  ASSERT_EQ(e.run(m), std::nullopt);
  for (int code = 288; code < 480; ++code) {
    // Set 3 covers codes 288 to 383 and set 4 covers 384 to 479. Erasing sets the count to zero;
    // the stroke bytes are not examined here.
    EXPECT_EQ(e.ctx.userSymbols.records[code - 288][0], code < 384 ? 0 : 2) << code;
  }
}

TEST(ECOMND, DefinitionTakesTheLowNibbleOfEachCharacter) {
  Extended e;
  Message m;
  support::select_symbol_set(m, 3);
  support::extended(m, 13, {2, 4, 1, 0x1f, 0x25});  // high nibbles of the characters are dropped
  ASSERT_EQ(e.run(m), std::nullopt);
  EXPECT_EQ(e.ctx.userSymbols.records[3 * 96 + 2 * 16 + 4 - 288][1], 0xf5);
}

// 64 characters is the longest text accepted; the refusals below cover 65. The text is printed
// although listing is off.
TEST(ECOMND, OperatorMessagesUpTo64Characters) {
  for (const int code : {6, 7}) {
    SCOPED_TRACE(code);
    Extended e;
    Message m;
    support::extended(m, code, {64});
    // Characters travel 32 below their ASCII value and the decoder adds it back: 65 in the message
    // prints as "a".
    for (int k = 0; k < 64; ++k) m.value('a' - 32 + k % 26);
    ASSERT_EQ(e.run(m), std::nullopt);
    std::string text;
    for (int k = 0; k < 64; ++k) text += static_cast<char>('a' + k % 26);
    const std::string title = code == 6 ? "Operator Message" : "Operator Message With Pause";
    EXPECT_EQ(e.lines().back(), "00000101  EXTENDED CHARACTER - " + title + ": '" + text + "'");
  }
}

TEST(ECOMND, ListingAndCommandsShownInEveryRun) {
  struct Case {
    const char* name;
    Message m;
    bool listing;
    std::string line;
  };
  // Mirror and rotation print their line even with listing off, while the symbol and set commands
  // are checked with it on. Two-value parameters combine as first * 16 + second: 5 and 10 make 90,
  // 31 and 15 make 511.
  const Case cases[] = {
      {"mirror", extended(29, {1}), false, "00000101  EXTENDED CHARACTER - Mirror:   1"},
      {"rotation", extended(31, {5, 10}), false, "00000101  EXTENDED CHARACTER - Rotation:  90"},
      {"rotation listed", extended(31, {5, 10}), true, "00000101  EXTENDED CHARACTER - Rotation:  90"},
      {"select set", extended(12), true, "00000101  EXTENDED CHARACTER - Select Symbol Set   4"},
      {"selected set symbol", extended(3, {1}), true,
       "00000101  EXTENDED CHARACTER - Plotting Symbols from Selected Symbol Set: 03h,01h"},
      {"any set symbol", extended(15, {31, 15}), true,
       "00000101  EXTENDED CHARACTER - Plotting Symbols From Any Symbol Set: 511"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Extended e(c.listing);
    ASSERT_EQ(e.run(c.m), std::nullopt);
    EXPECT_EQ(e.lines().back(), c.line);
  }
}

// Bit 0 of the parameter inverts the x mirror and bit 1 the y mirror: 3 turns (false, true) into
// (true, false), and 0 leaves the setting alone.
TEST(ECOMND, MirrorTogglesTheCommandLineSetting) {
  struct Case {
    int m;
    bool defaultX, defaultY, x, y;
  };
  const Case cases[] = {
      {0, true, false, true, false}, {1, true, false, false, false}, {2, false, false, false, true},
      {3, false, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m);
    Extended e;
    // The default and the current setting start out equal, so these rows do not show which of the
    // two the command inverts.
    e.ctx.transform.defaultMirrorX = e.ctx.transform.mirrorX = c.defaultX;
    e.ctx.transform.defaultMirrorY = e.ctx.transform.mirrorY = c.defaultY;
    ASSERT_EQ(e.run(extended(29, {c.m})), std::nullopt);
    EXPECT_EQ(e.ctx.transform.mirrorX, c.x);
    EXPECT_EQ(e.ctx.transform.mirrorY, c.y);
  }
}

TEST(ECOMND, RotationReplacesThePlotRotation) {
  Extended e;
  // A start of 45 tells replacing from adding, which would give 135.
  e.ctx.transform.plotRotation = 45;
  ASSERT_EQ(e.run(extended(31, {5, 10})), std::nullopt);
  EXPECT_EQ(e.ctx.transform.plotRotation, 90);
}

// Each row must stop in the named routine, with the given text and position. Positions count the
// values of the message from 1: command, code, then parameters. A bad first parameter is therefore
// reported at 3.
TEST(ECOMND, Refusals) {
  struct Case {
    const char* name;
    Message m;
    bool ignoreRaster;
    std::vector<std::string> lines;  // after the blank line, with the position lines
    std::int32_t position;
    const char* marker;
    const char* routine;
  };
  // Selects user set 3 first, so that the definition gets past the check of the set. That command
  // takes two values, which moves the row to position 5, the line to 6 and the stroke count to 7.
  auto user = [](std::initializer_list<int> p) {
    Message m;
    support::select_symbol_set(m, 3);
    support::extended(m, 13, p);
    return m;
  };
  const Case cases[] = {
      {"line 16", extended(0, {16}), false,
       {"EXTENDED CHARACTER - Plotting Symbols from Selected Symbol Set:", "Wrong character line"}, at(3), "*", "ECOMND"},
      {"operator message 65", extended(6, {65}), false,
       {"EXTENDED CHARACTER - Operator Message: Number of characters exceeds 64"}, at(3), "*", "ECOMND"},
      {"operator message with pause 65", extended(7, {65}), false,
       {"EXTENDED CHARACTER - Operator Message With Pause: Number of characters exceeds", "64"}, at(3), "*", "ECOMND"},
      {"user symbol in set 0", extended(13, {0, 0, 0}), false,
       {"EXTENDED CHARACTER - User-Defined Symbol: Current set not User Symbol Set"}, at(2), "*", "ECOMND"},
      {"user symbol row 6", user({6, 0, 0}), false,
       {"EXTENDED CHARACTER - User-Defined Symbol: Wrong character row"}, at(5), "*", "ECOMND"},
      {"user symbol line 16", user({5, 16, 0}), false,
       {"EXTENDED CHARACTER - User-Defined Symbol: Wrong character line"}, at(6), "*", "ECOMND"},
      {"user symbol of 128 strokes", user({0, 0, 128}), false,
       {"EXTENDED CHARACTER - User-Defined Symbol: Number of strokes exceeds 127"}, at(7), "*", "DEFSYM"},
      {"erase in set 2", extended(14), false,
       {"EXTENDED CHARACTER - Erase User Symbol Set: Current set not User Symbol Set"}, at(2), "*", "ECOMND"},
      {"any set byte 1", extended(15, {32, 0}), false,
       {"EXTENDED CHARACTER - Plotting Symbols From Any Symbol Set: Wrong value byte 1"}, at(3), "*", "ECOMND"},
      {"any set byte 2", extended(15, {0, 16}), false,
       {"EXTENDED CHARACTER - Plotting Symbols From Any Symbol Set: Wrong value byte 2"}, at(4), "*", "ECOMND"},
      {"mirror 4", extended(29, {4}), false, {"EXTENDED CHARACTER - Mirror: Wrong type"}, at(3), "*", "ECOMND"},
      {"rotation 360", extended(31, {22, 8}), false,
       {"EXTENDED CHARACTER - Rotation: Value equals or exceeds 360 degrees"}, at(4), "*", "ECOMND"},
      {"951 code", extended(24), false, {"File contains 951 electrostatic code"}, at(1), " ", "ECOMND"},
      {"RVI code", extended(39), false, {"File contains RVI code"}, at(1), " ", "ECOMND"},
      {"code 28", extended(28), false, {"EXTENDED CHARACTER command not recognized: 1Ch"}, at(2), "*", "ECOMND"},
      {"code 45", extended(45), false, {"EXTENDED CHARACTER command not recognized: 2Dh"}, at(2), "*", "ECOMND"},
      {"message ends", extended(31, {5}), false, {"No more data in buffer"}, at(4), "*", "ECOMND"},
      {"definition ends", user({0, 0, 2, 1, 2, 3}), false, {"No more data in buffer"}, at(11), "*", "DEFSYM"},
      {"skip ends", extended(22, {1, 2}), true, {"No more data in buffer"}, at(5), "*", "IGNRAS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Extended e;
    // Set 2 is not a user set, so defining or erasing is refused unless the message selects
    // another set first.
    e.ctx.symbols.symbolSet = 2;
    // With ignoreRaster off, a 951 or RVI code stops the run at once; with it on, IGNRAS skips the
    // parameters and can itself run out of data.
    e.ctx.options.ignoreRaster = c.ignoreRaster;
    // The row is found by its name: if it were renamed, it would run in set 2 without any notice.
    if (std::string(c.name) == "user symbol in set 0") e.ctx.symbols.symbolSet = 0;
    const auto stopped = e.run(c.m);
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(*stopped, c.routine);
    const auto want = failure_lines(c.lines, c.position, c.marker);
    EXPECT_EQ(e.last_lines(want.size()), want);
  }
}

// The listed byte count must also be the number of values really skipped, which the filler behind
// the command checks.
TEST(IGNRAS, SkipsByTheTable) {
  struct Case {
    int code;
    std::string line;
    int skipped;
  };
  const Case cases[] = {
      {24, "00000101  951 code: 24, START PLOT, skipping   0 byte(s)", 0},
      {16, "00000101  951 code: 16, 951 COMMAND 16, skipping   3 byte(s)", 3},
      {22, "00000101  951 code: 22, SETPAT, skipping  10 byte(s)", 10},
      {34, "00000101  RVI code: 34, SETPAT, skipping  11 byte(s)", 11},
      {40, "00000101  RVI code: 40, XSETPEN, skipping  17 byte(s)", 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Extended e;
    e.ctx.options.ignoreRaster = true;
    Message m = extended(c.code);
    // Skipping too few leaves a 2 to be read as a command, which puts the pen down.
    for (int k = 0; k < c.skipped; ++k) m.value(2);  // would be PEN DOWN if not skipped
    m.value(0);                                       // NOP
    ASSERT_EQ(e.run(m), std::nullopt);
    EXPECT_EQ(e.lines().back(), c.line);
    EXPECT_FALSE(e.ctx.plot.penDown);
  }
}

// The line with the byte count is printed before the stop. No values follow the code, yet the text
// is not "No more data in buffer", so the stop comes before any skipping is tried.
TEST(IGNRAS, UnskippableCommandsStop) {
  struct Case {
    int code;
    std::string line;
  };
  const Case cases[] = {
      {23, "00000101  951 code: 23, (not recognized), skipping 126 byte(s)"},
      {42, "00000101  RVI code: 42, RASTER FILL, skipping 127 byte(s)"},
      {43, "00000101  RVI code: 43, PIXEL, skipping 127 byte(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Extended e;
    e.ctx.options.ignoreRaster = true;
    EXPECT_EQ(e.run(extended(c.code)), "IGNRAS");
    EXPECT_EQ(e.last_lines(3), (std::vector<std::string>{c.line, "", "Unable to skip command"}));
  }
}

}  // namespace
}  // namespace symbols_test
