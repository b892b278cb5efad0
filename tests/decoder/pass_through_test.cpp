
/*
 * Decodes single pass-through messages, which begin with value 11, and compares the result, the
 * printed lines and the run state with what is expected. A CommandRun holds one message and its
 * context: a test changes the context if it needs to, then calls load, then decode, and only then
 * reads the lines and ctx. decode gives nullopt when no stop occurred and "PSTHRU" when this
 * decoder stopped the run. The first command value sits at 0x101, and the expected addresses are
 * counted from there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoder/pass_through.h"
#include "state/run_context.h"
#include "tests/input/command_fixture.h"

namespace {

using support::CommandRun;
using support::failure_lines;
using support::Message;

// One table row. want is the complete output in order, not a selection, and check looks at the
// context after decoding.
struct ListingCase {
  const char* name;
  Message message;
  std::vector<std::string> want;
  std::function<void(const state::RunContext&)> check;
};

// The loops call check for every row, and calling an empty std::function throws, so rows without
// state to test still need a function here.
void no_check(const state::RunContext&) {}

TEST(PassThrough, SubcommandsInTheListing) {
  // A listing line shows the address of its value 11. In the plotter performance row the command
  // takes 0x101 to 0x103 and the two groups of three take 0x104 to 0x109, so a NOP listed at 0x10A
  // proves that both groups were skipped.
  const std::vector<ListingCase> cases = {
      {"manual", Message().pass_through(0x03), {"00000101  DIRECT PASS THROUGH - MANUAL"}, no_check},
      {"nop", Message().pass_through(0x04), {"00000101  DIRECT PASS THROUGH - NOP"}, no_check},
      {"plotter performance skips two groups",
       Message().pass_through(0x05).values({11, 60, 61, 11, 62, 63}).nop(),
       {"00000101  DIRECT PASS THROUGH - PLOTTER PERFORMANCE", "0000010A  NOP"}, no_check},
      {"newplot", Message().pass_through(0x06), {"00000101  DIRECT PASS THROUGH - NEWPLOT"}, no_check},
      {"chordal tolerance", Message().pass_through(0x08).values({11, 4, 2}),
       {"00000101  DIRECT PASS THROUGH - CHORDAL TOLERANCE: Level 4,2"},
       [](const auto& ctx) {
         // The first level goes to the curves and the second to the symbols. The two differ, so
         // swapping them would be noticed.
         EXPECT_EQ(ctx.curves.toleranceLevel, 4);
         EXPECT_EQ(ctx.symbols.toleranceLevel, 2);
       }},
      {"chordal tolerance limits", Message().pass_through(0x08).values({11, 9, 0}),
       {"00000101  DIRECT PASS THROUGH - CHORDAL TOLERANCE: Level 9,0"},
       [](const auto& ctx) {
         // 9 and 0 are accepted as levels; the failure table below has 10 refused in either place.
         EXPECT_EQ(ctx.curves.toleranceLevel, 9);
         EXPECT_EQ(ctx.symbols.toleranceLevel, 0);
       }},
      {"font select", Message().pass_through(0x09).values({11, 7, 10}),
       {"00000101  DIRECT PASS THROUGH - FONT SELECT: Font 10",
        "Not supported - plotter fonts, 907 character generator will be used instead"},
       [](const auto& ctx) { EXPECT_EQ(ctx.symbols.plotterFont, 10); }},
      {"dash type 0", Message().pass_through(0x80),
       {"00000101  DIRECT PASS THROUGH - DASH BYPASS: Type 0, dash mode disabled"},
       [](const auto& ctx) {
         // The type is the low digit of the subcommand, so 80h gives 0, the one type here that
         // switches dash mode off.
         EXPECT_EQ(ctx.dash.type, 0);
         EXPECT_FALSE(ctx.dash.enabled);
       }},
      {"dash type 1", Message().pass_through(0x81),
       {"00000101  DIRECT PASS THROUGH - DASH BYPASS: Type 1, fixed dash mode"},
       [](const auto& ctx) {
         EXPECT_EQ(ctx.dash.type, 1);
         EXPECT_TRUE(ctx.dash.enabled);
       }},
      // Low nibbles 8 and 3: 83h.
      {"dash type 3", Message().values({11, 0x38, 0x43}),
       {"00000101  DIRECT PASS THROUGH - DASH BYPASS: Type 3, adaptive dash mode"},
       [](const auto& ctx) {
         // The second digit is sent as 0x43 instead of 0x33, so the row also shows that the high
         // nibble is ignored.
         EXPECT_EQ(ctx.dash.type, 3);
         EXPECT_TRUE(ctx.dash.enabled);
       }},
      {"dash type 5", Message().pass_through(0x85),
       {"00000101  DIRECT PASS THROUGH - DASH BYPASS: Type 5, fixed dot mode"},
       [](const auto& ctx) { EXPECT_EQ(ctx.dash.type, 5); }},
      {"dash type 7", Message().pass_through(0x87),
       {"00000101  DIRECT PASS THROUGH - DASH BYPASS: Type 7, adaptive dot mode"},
       [](const auto& ctx) { EXPECT_EQ(ctx.dash.type, 7); }},
      {"41h discarded over the listing line", Message().pass_through(0x41),
       {"00000101  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: 41h"}, no_check},
      {"00h discarded", Message().nop().pass_through(0x00),
       {"00000101  NOP", "00000102  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: 00h"}, no_check},
      {"F5h discarded", Message().pass_through(0xF5),
       {"00000101  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: F5h"}, no_check},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The argument turns the listing on. Each row gets its own run, because tolerances, font and
    // dash state stay in the context and would leak into the next row.
    CommandRun run(true);
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.lines(), c.want);
    c.check(run.ctx);
  }
}

TEST(PassThrough, OutsideTheListing) {
  // Rows with an empty want still have to change the state. NEWPLOT, discarded data and the font
  // warning are printed in both modes. The leading NOP of the newplot row prints nothing here, but
  // it moves the command to 0x102.
  const std::vector<ListingCase> cases = {
      {"manual is silent", Message().pass_through(0x03), {}, no_check},
      {"chordal tolerance is silent", Message().pass_through(0x08).values({11, 1, 8}), {},
       [](const auto& ctx) {
         EXPECT_EQ(ctx.curves.toleranceLevel, 1);
         EXPECT_EQ(ctx.symbols.toleranceLevel, 8);
       }},
      {"dash bypass is silent", Message().pass_through(0x81), {},
       [](const auto& ctx) { EXPECT_TRUE(ctx.dash.enabled); }},
      {"newplot has its own line", Message().nop().pass_through(0x06),
       {"00000102  DIRECT PASS THROUGH - NEWPLOT"}, no_check},
      {"discarded data has its own line", Message().pass_through(0x41),
       {"00000101  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: 41h"}, no_check},
      {"font select warns", Message().pass_through(0x09).values({11, 7, 1}),
       {"Not supported - plotter fonts, 907 character generator will be used instead"},
       [](const auto& ctx) { EXPECT_EQ(ctx.symbols.plotterFont, 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.lines(), c.want);
    // These subcommands act on the context only, so the record counter has to stay at zero.
    EXPECT_EQ(run.ctx.counters.records, 0);
    c.check(run.ctx);
  }
}

TEST(PassThrough, DashType0TurnsDashModeOff) {
  CommandRun run;
  // Dash mode is switched on by hand first, so a false afterwards can only come from 80h.
  run.ctx.dash.enabled = true;
  run.ctx.dash.type = 5;
  run.load(Message().pass_through(0x80));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_FALSE(run.ctx.dash.enabled);
  EXPECT_EQ(run.ctx.dash.type, 0);
}

TEST(PassThrough, SolidLinesKeepDashModeOffButRecordTheType) {
  CommandRun run;
  // Without this option 81h enables dash mode, as the tables above show. With it the type is still
  // stored as 1 while enabled stays false.
  run.ctx.options.solidLines = true;
  run.load(Message().pass_through(0x81));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_FALSE(run.ctx.dash.enabled);
  EXPECT_EQ(run.ctx.dash.type, 1);
}

TEST(PassThrough, FontSelectLeavingTheCharacterGeneratorDropsItsScaling) {
  const struct {
    const char* name;
    // The font selected before the command decides the outcome: leaving font 0 resets the scaling,
    // while going from font 2 to font 4 keeps it.
    std::int32_t fontBefore;
    bool reset;
  } cases[] = {{"from font 0", 0, true}, {"from font 2", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    // A reference into the run's own context, so the checks after decode see the changed values.
    auto& s = run.ctx.symbols;
    // Each value differs from its reset value, which is 0, or 1 for spacing and aspectRatio. The
    // floats are exact in binary, so plain EXPECT_EQ is enough.
    s.height = 0.5f;
    s.angle = 1.5f;
    s.spacing = 2.0f;
    s.aspectRatio = 0.75f;
    s.slant = 0.25f;
    s.toleranceLevel = 5;
    s.plotterFont = c.fontBefore;
    s.characterRotation = 45;
    s.symbolSet = 1;
    run.load(Message().pass_through(0x09).values({11, 7, 4}));
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(s.plotterFont, 4);
    EXPECT_EQ(s.height, c.reset ? 0.0f : 0.5f);
    EXPECT_EQ(s.angle, c.reset ? 0.0f : 1.5f);
    EXPECT_EQ(s.spacing, c.reset ? 1.0f : 2.0f);
    EXPECT_EQ(s.aspectRatio, c.reset ? 1.0f : 0.75f);
    EXPECT_EQ(s.slant, c.reset ? 0.0f : 0.25f);
    EXPECT_EQ(s.characterRotation, c.reset ? 0 : 45);
    // The tolerance level and the symbol set are not part of the scaling and survive in both rows.
    EXPECT_EQ(s.toleranceLevel, 5);
    EXPECT_EQ(s.symbolSet, 1);
  }
}

TEST(PassThrough, InvalidFontIsStoredBeforeTheStop) {
  CommandRun run;
  // A valid font goes in first, so the 0 found after the stop shows that the number is stored
  // before it is checked.
  run.ctx.symbols.plotterFont = 3;
  run.load(Message().pass_through(0x09).values({11, 7, 0}));
  EXPECT_EQ(run.decode(), "PSTHRU");
  EXPECT_EQ(run.ctx.symbols.plotterFont, 0);
}

// The symbol subcommands belong to the symbol commands: whatever those make of the rest of
// the message, the pass-through decoder neither discards them nor reads a further digit.
TEST(PassThrough, SymbolSubcommandsGoToTheSymbolCommands) {
  const struct {
    const char* name;
    std::vector<int> values;
  } cases[] = {{"07h is one character", {11, 0x37}}, {"5Eh", {11, 0x35, 0x3E}}, {"5Fh", {11, 0x35, 0x3F}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run(true);
    run.load(c.values);
    // A second digit read after 0x37 would run out of data and stop with PSTHRU, as {11, 0x34}
    // does in the failure table. Every other result passes, a stop in the symbol commands
    // included.
    EXPECT_NE(run.decode(), "PSTHRU");
    for (const auto& line : run.lines()) EXPECT_EQ(line.find("Discarded"), std::string::npos) << line;
  }
}

// values is the whole message after its start, and want is only the end of the expected output.
struct FailureCase {
  const char* name;
  std::vector<int> values;
  std::vector<std::string> want;
};

TEST(PassThrough, FailuresPrintTheirMessageAndStop) {
  // 11, the two subcommand digits at 0x102 and 0x103, parameters from 0x104.
  const std::vector<std::string> performance = {"PLOTTER PERFORMANCE: Not 0Bh command following",
                                                "Not supported - 907 PLOTTER PERFORMANCE command"};
  // The address is that of the value that was refused. For chordal tolerance 11 is at 0x104, the
  // arc level at 0x105 and the character level at 0x106. When data runs out it is the address of
  // the missing value, so a message cut after 0x105 reports 0x106.
  const std::vector<FailureCase> cases = {
      {"plotter performance first group", {11, 0x30, 0x35, 12}, failure_lines(performance, 0x104)},
      {"plotter performance second group", {11, 0x30, 0x35, 11, 0, 0, 10}, failure_lines(performance, 0x107)},
      {"chordal tolerance without 0Bh", {11, 0x30, 0x38, 7},
       failure_lines({"CHORDAL TOLERANCE: Not 0Bh command following"}, 0x104)},
      {"arc tolerance 10", {11, 0x30, 0x38, 11, 10, 3},
       failure_lines({"CHORDAL TOLERANCE: Wrong arc/circle tolerance level"}, 0x105)},
      {"character tolerance 10", {11, 0x30, 0x38, 11, 3, 10},
       failure_lines({"CHORDAL TOLERANCE: Wrong character tolerance level"}, 0x106)},
      {"font select without 0Bh", {11, 0x30, 0x39, 12, 7, 1},
       failure_lines({"FONT SELECT: Not 0Bh command following"}, 0x104)},
      {"font select without 07h", {11, 0x30, 0x39, 11, 6, 1}, failure_lines({"FONT SELECT: Code not 07h"}, 0x105)},
      {"font 0", {11, 0x30, 0x39, 11, 7, 0}, failure_lines({"FONT SELECT: Invalid font number: 0"}, 0x106)},
      {"font 11", {11, 0x30, 0x39, 11, 7, 11}, failure_lines({"FONT SELECT: Invalid font number: 11"}, 0x106)},
      {"dash type 2", {11, 0x38, 0x32}, failure_lines({"DASH BYPASS: Invalid dash mode: 2"}, 0x103)},
      {"dash type 15", {11, 0x38, 0x3F}, failure_lines({"DASH BYPASS: Invalid dash mode: 15"}, 0x103)},
      {"no subcommand", {11}, failure_lines({"No more data in buffer"}, 0x102)},
      {"half a subcommand", {11, 0x34}, failure_lines({"No more data in buffer"}, 0x103)},
      {"chordal tolerance cut off", {11, 0x30, 0x38, 11, 3}, failure_lines({"No more data in buffer"}, 0x106)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    EXPECT_EQ(run.decode(), "PSTHRU");
    // Only as many lines as expected are taken from the end, so output printed before the failure
    // is not compared.
    EXPECT_EQ(run.last_lines(c.want.size()), c.want);
  }
}

}  // namespace
