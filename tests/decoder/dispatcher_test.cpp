
/*
 * Feeds short hand-built messages to the command dispatcher and checks what is left behind:
 * console lines, vector records, counters and plot state. The usual order is to build a
 * CommandRun, put its context into the starting state the case needs, load a message, call
 * decode() and then read the results from the same run. decode() gives nullopt when the message
 * ends normally and a routine name when a command stops it. Table tests build a new run for each
 * row, so pen, address and counters do not carry over between rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "decoder/dispatcher.h"
#include "state/run_context.h"
#include "tests/input/command_fixture.h"

namespace {

using record::VectorRecord;
using support::CommandRun;
using support::Message;

// Markers sit at the origin and carry their meaning in the code alone: the tables expect 10 + n
// for pen n, 1000 + n for search address n, and 1999 for END OF PLOT, the same code as address
// 999.
VectorRecord marker(std::int16_t code) { return VectorRecord{.x = 0, .y = 0, .code = code}; }

struct ListingCase {
  const char* name;
  Message message;
  bool listing;
  std::vector<std::string> want;
};

// NOP, pen moves and pen select print only in listing mode; search address, scaling, pause and END
// OF PLOT print in both. The last row shows how offsets advance: pen select at 0x102 takes two
// characters, command and number, so PEN DOWN follows at 0x104.
TEST(Dispatcher, ListingLinesAlwaysOrInListingModeOnly) {
  // The command character is the first of the message: file offset 0x101.
  const std::vector<ListingCase> cases = {
      {"nop listed", Message().nop(), true, {"00000101  NOP"}},
      {"nop quiet", Message().nop(), false, {}},
      {"pen down listed", Message().pen_down(), true, {"00000101  PEN DOWN"}},
      {"pen down quiet", Message().pen_down(), false, {}},
      {"pen up listed", Message().pen_up(), true, {"00000101  PEN UP"}},
      {"pen up quiet", Message().pen_up(), false, {}},
      {"pen select listed", Message().pen_select(3), true, {"00000101  PEN SELECT: 3"}},
      {"pen select two digits", Message().pen_select(12), true, {"00000101  PEN SELECT:12"}},
      {"pen select quiet", Message().pen_select(3), false, {}},
      {"search address listed", Message().search_address(5), true, {"00000101  SEARCH ADDRESS:     5"}},
      {"search address always", Message().search_address(5), false, {"00000101  SEARCH ADDRESS:     5"}},
      {"scaling always", Message().scaling(4), false, {"00000101  SCALING: 4"}},
      {"scaling listed", Message().scaling(12), true, {"00000101  SCALING:12"}},
      {"pause always", Message().pause(), false, {"00000101  PAUSE"}},
      {"pause listed", Message().pause(), true, {"00000101  PAUSE"}},
      {"end of plot always", Message().end_of_plot(), false, {"00000101  END OF PLOT"}},
      {"positions follow the message",
       Message().nop().pen_select(2).pen_down().pause(),
       true,
       {"00000101  NOP", "00000102  PEN SELECT: 2", "00000104  PEN DOWN", "00000105  PAUSE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run(c.listing);
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.lines(), c.want);
  }
}

struct RecordCase {
  const char* name;
  Message message;
  // When set, a pen above 16 is drawn with pen 16; when clear, it stops the decode, as the failure
  // table below shows.
  bool ignoreRaster;
  std::vector<VectorRecord> want;
  // Plots counted by the end of the message. A repeated address, 999 and 9999 add nothing, though
  // the last two still write a marker.
  std::int32_t plots;
};

// An address is acted on only if it differs from the last one, which starts at 0. So a first
// address 0 writes nothing, and 5 sent twice gives one marker 1005 and one plot. In the 16-bit
// row, 40000 - 65536 = -25536, and adding 1000 gives -24536.
TEST(Dispatcher, PenSelectSearchAddressAndEndOfPlotRecords) {
  const std::vector<RecordCase> cases = {
      {"pen 0 is code 10", Message().pen_select(0), false, {marker(10)}, 0},
      {"pen 16", Message().pen_select(16), false, {marker(26)}, 0},
      {"pen 17 mapped with IGNORERASTER", Message().pen_select(17), true, {marker(26)}, 0},
      {"two addresses", Message().search_address(1).search_address(2), false, {marker(1001), marker(1002)}, 2},
      {"first address 0 is the last address", Message().search_address(0), false, {}, 0},
      {"repeated address", Message().search_address(5).search_address(5), false, {marker(1005)}, 1},
      {"address 999 is no plot", Message().search_address(999), false, {marker(1999)}, 0},
      {"address 9999 is no plot", Message().search_address(9999), false, {marker(10999)}, 0},
      // 40000 keeps its low 16 bits: -25536; the marker code wraps the same way.
      {"address beyond 16 bits", Message().search_address(40000), false, {marker(-24536)}, 1},
      {"end of plot", Message().pen_select(2).end_of_plot(), false, {marker(12), marker(1999)}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.ctx.options.ignoreRaster = c.ignoreRaster;
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.records(), c.want);
    EXPECT_EQ(run.ctx.counters.plots, c.plots);
  }
}

// The counter starts at 2147483647 and one more plot must take it to -2147483648. Address 5
// differs from the initial last address 0; a repeated address would leave the count alone and
// prove nothing.
TEST(Dispatcher, PlotCountWrapsInsteadOfOverflowing) {
  CommandRun run;
  run.ctx.counters.plots = std::numeric_limits<std::int32_t>::max();
  run.load(Message().search_address(5));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.counters.plots, std::numeric_limits<std::int32_t>::min());
}

// Whether the file, read up to here, has a plot that END OF PLOT has not closed.
TEST(Dispatcher, APlotStaysOpenUntilEndOfPlot) {
  const struct {
    const char* name;
    Message message;
    // A search address opens the plot, and drawing without one does not. Address 999 closes it
    // just as END OF PLOT does.
    bool open;
  } cases[] = {
      {"search address", Message().search_address(1).pen_select(1).delta(5, 5), true},
      {"closed", Message().search_address(1).delta(5, 5).end_of_plot(), false},
      {"a second plot begun", Message().search_address(1).end_of_plot().search_address(2), true},
      {"address 999 ends it", Message().search_address(1).search_address(999), false},
      {"no address at all", Message().pen_select(1).delta(5, 5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.ctx.counters.plotOpen, c.open);
  }
}

// Listing suppresses the records but not the bookkeeping, so the plot count and the pens used are
// still filled in. END OF PLOT leaves lastAddress at 3 even though its marker is that of address
// 999.
TEST(Dispatcher, ListingModeWritesNoRecordsButCounts) {
  CommandRun run(true);
  run.load(Message().search_address(3).pen_select(4).end_of_plot());
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.counters.records, 0);
  EXPECT_EQ(run.ctx.counters.plots, 1);
  EXPECT_EQ(run.ctx.counters.lastAddress, 3);
  EXPECT_TRUE(run.ctx.counters.pensUsed[4]);
}

TEST(Dispatcher, PenSelectMarksPensAndLiftsThePen) {
  CommandRun run;
  // Starts with the pen down, so that the final check shows that the select lifted it.
  run.ctx.plot.penDown = true;
  run.load(Message().pen_select(0).pen_select(9));
  EXPECT_EQ(run.decode(), std::nullopt);
  std::array<bool, 17> want{};
  // The array is indexed by pen number, 0 to 16. Pen 0 is marked as pen 1, so slot 0 stays false.
  want[1] = want[9] = true;
  EXPECT_EQ(run.ctx.counters.pensUsed, want);
  EXPECT_EQ(run.ctx.plot.pen, 9);
  EXPECT_FALSE(run.ctx.plot.penDown);
}

// The mapping is reported even though listing is off, and with the number from the file, 40, while
// the state and the pens used hold 16. The NOP in front moves the command to offset 0x102.
TEST(Dispatcher, PenAboveSixteenWithIgnoreRasterSaysSo) {
  CommandRun run;
  run.ctx.options.ignoreRaster = true;
  run.load(Message().nop().pen_select(40));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.lines(), std::vector<std::string>{"00000102  PEN SELECT: Pen 40 mapped to pen 16"});
  EXPECT_EQ(run.ctx.plot.pen, 16);
  EXPECT_TRUE(run.ctx.counters.pensUsed[16]);
}

TEST(Dispatcher, PenUpAndDownOutsideListing) {
  CommandRun run;
  run.load(Message().pen_down());
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_TRUE(run.ctx.plot.penDown);
  // Loaded into the same run, so the pen is down from the first message and the lift is a real
  // change.
  run.load(Message().pen_up());
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_FALSE(run.ctx.plot.penDown);
}

// In listing mode the command is printed but not carried out: the pen state stays up.
TEST(Dispatcher, ListingModeOnlyListsPenDown) {
  CommandRun run(true);
  run.load(Message().pen_down());
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_FALSE(run.ctx.plot.penDown);
}

// Slots 1 and 2 are filled to match a count of 2, so the dash pattern is a usable one. With dash
// mode on, the pen still goes down but the dot is left out.
TEST(Dispatcher, DotsWithDashModeOnDrawNothing) {
  CommandRun run;
  run.ctx.plot.dots = true;
  run.ctx.dash.enabled = true;
  run.ctx.dash.count = 2;
  run.ctx.dash.segments[1] = 10;
  run.ctx.dash.segments[2] = 10;
  run.load(Message().pen_down());
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_TRUE(run.ctx.plot.penDown);
  EXPECT_EQ(run.records(), std::vector<VectorRecord>{});
}

TEST(Dispatcher, DotsDrawAZeroLengthLineAtPenDown) {
  CommandRun run;
  run.ctx.plot.dots = true;
  // Current and last position agree, so the expected draw to (300, 200) has no length and can only
  // be the dot.
  run.ctx.plot.currentX = run.ctx.plot.lastX = 300;
  run.ctx.plot.currentY = run.ctx.plot.lastY = 200;
  run.load(Message().pen_down());
  EXPECT_EQ(run.decode(), std::nullopt);
  const auto records = run.records();
  // Must stop the test here, because back() on an empty vector is undefined. Only the last record
  // is compared, so others may come before it.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back(), (VectorRecord{.x = 300, .y = 200, .code = record::code::kDraw}));
}

TEST(Dispatcher, ScalingSetsTheStepMultiplierAtLeastOne) {
  const struct {
    int value;
    std::int32_t want;
  } cases[] = {{0, 1}, {1, 1}, {7, 7}, {63, 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CommandRun run;
    // A value that no row expects, so a command that left the multiplier untouched would fail
    // every row, including 0, which must become 1.
    run.ctx.controller.stepMultiplier = 5;
    run.load(Message().scaling(c.value));
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.ctx.controller.stepMultiplier, c.want);
  }
}

// The leading 1 is the search address command and the rest are its digits, most significant first:
// 1 * 100 + 2 * 10 + 3 = 123. The square of the radix is a field of its own and has to be set
// together with the radix.
TEST(Dispatcher, SearchAddressDigitsUseTheRadix) {
  CommandRun run;
  run.ctx.controller.radix = 10;
  run.ctx.controller.radixSquared = 100;
  run.load(std::vector<int>{1, 1, 2, 3});
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.counters.lastAddress, 123);
  EXPECT_EQ(run.records(), std::vector<VectorRecord>{marker(1123)});
}

// A plot in progress: everything a new search address puts back, set to something else.
void dirty_plot_state(state::RunContext& ctx) {
  ctx.symbols.height = 0.5f;
  ctx.symbols.angle = 1.0f;
  ctx.symbols.spacing = 2.0f;
  ctx.symbols.aspectRatio = 0.5f;
  ctx.symbols.slant = 0.25f;
  ctx.symbols.toleranceLevel = 9;
  ctx.symbols.plotterFont = 4;
  ctx.symbols.characterRotation = 90;
  ctx.symbols.symbolSet = 2;
  ctx.curves.toleranceLevel = 1;
  ctx.transform.plotRotation = 270;
  ctx.transform.mirrorX = false;
  ctx.transform.mirrorY = false;
  // The defaults differ from each other to show that the reset takes each mirror flag from its own
  // default: mirrorX turns from false to true, mirrorY stays false.
  ctx.transform.defaultMirrorX = true;
  ctx.transform.defaultMirrorY = false;
  ctx.plot.pen = 5;
  ctx.plot.currentX = 100;
  ctx.plot.currentY = -200;
  ctx.plot.lastX = 50;
  ctx.plot.lastY = 60;
  ctx.plot.penDown = true;
  ctx.dash.count = 4;
  ctx.dash.enabled = true;
  ctx.dash.type = 3;
  ctx.window.xmin = -5;
  ctx.window.ymin = -6;
  ctx.window.xmax = 70;
  ctx.window.ymax = 80;
  ctx.window.active = true;
  ctx.window.inclusive = true;
  ctx.controller.stepMultiplier = 3;
  ctx.controller.radix = 64;
}

// Address 7 differs from the last address 0 and noInit is left unset, which is what brings about
// the reset. The fields split into those put back to defaults and those that must survive.
TEST(Dispatcher, NewSearchAddressStartsAFreshPlotState) {
  CommandRun run;
  dirty_plot_state(run.ctx);
  run.load(Message().search_address(7));
  EXPECT_EQ(run.decode(), std::nullopt);
  const auto& c = run.ctx;
  EXPECT_EQ(c.symbols.height, 0.0f);
  EXPECT_EQ(c.symbols.angle, 0.0f);
  EXPECT_EQ(c.symbols.spacing, 1.0f);
  EXPECT_EQ(c.symbols.aspectRatio, 1.0f);
  EXPECT_EQ(c.symbols.slant, 0.0f);
  EXPECT_EQ(c.symbols.toleranceLevel, 3);
  EXPECT_EQ(c.symbols.plotterFont, 0);
  EXPECT_EQ(c.symbols.characterRotation, 0);
  // Not reset: the symbol set keeps its value, as do the dash switch and type, the inclusive flag
  // of the window and the step multiplier below.
  EXPECT_EQ(c.symbols.symbolSet, 2);
  // The two tolerance levels have different defaults, 3 for symbols and 7 for curves.
  EXPECT_EQ(c.curves.toleranceLevel, 7);
  EXPECT_EQ(c.transform.plotRotation, 0);
  EXPECT_TRUE(c.transform.mirrorX);
  EXPECT_FALSE(c.transform.mirrorY);
  EXPECT_EQ(c.plot.pen, 0);
  EXPECT_EQ(c.plot.currentX, 0);
  EXPECT_EQ(c.plot.currentY, 0);
  EXPECT_EQ(c.plot.lastX, 0);
  EXPECT_EQ(c.plot.lastY, 0);
  EXPECT_FALSE(c.plot.penDown);
  // The pattern is emptied while dash mode itself stays on.
  EXPECT_EQ(c.dash.count, 0);
  EXPECT_TRUE(c.dash.enabled);
  EXPECT_EQ(c.dash.type, 3);
  EXPECT_FALSE(c.window.active);
  EXPECT_EQ(c.window.xmin, 0);
  EXPECT_EQ(c.window.ymin, 0);
  EXPECT_EQ(c.window.xmax, 0);
  EXPECT_EQ(c.window.ymax, 0);
  EXPECT_TRUE(c.window.inclusive);
  EXPECT_EQ(c.controller.stepMultiplier, 3);
  EXPECT_EQ(c.counters.lastAddress, 7);
}

// Two separate reasons to keep the state. With last address 7 the command is a repeat and counts
// no plot; with noInit and last address 6 it is a new plot and is counted, but nothing is put
// back.
TEST(Dispatcher, SearchAddressKeepsThePlotStateWhenRepeatedOrNoInit) {
  const struct {
    const char* name;
    bool noInit;
    std::int16_t lastAddress;
    std::int32_t plots;
  } cases[] = {{"repeated address", false, 7, 0}, {"NOINIT", true, 6, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    dirty_plot_state(run.ctx);
    run.ctx.options.noInit = c.noInit;
    run.ctx.counters.lastAddress = c.lastAddress;
    run.load(Message().search_address(7));
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.ctx.plot.pen, 5);
    EXPECT_EQ(run.ctx.plot.currentX, 100);
    EXPECT_EQ(run.ctx.plot.currentY, -200);
    EXPECT_TRUE(run.ctx.plot.penDown);
    EXPECT_EQ(run.ctx.symbols.plotterFont, 4);
    EXPECT_EQ(run.ctx.curves.toleranceLevel, 1);
    EXPECT_EQ(run.ctx.transform.plotRotation, 270);
    EXPECT_EQ(run.ctx.dash.count, 4);
    EXPECT_TRUE(run.ctx.window.active);
    EXPECT_EQ(run.ctx.counters.plots, c.plots);
    EXPECT_EQ(run.ctx.counters.lastAddress, 7);
  }
}

struct FailureCase {
  const char* name;
  // Raw command values, so that a row can hold an unknown code or end in the middle of a command.
  std::vector<int> values;
  std::vector<std::string> want;  // the last console lines
  // The name decode() returns: that of the command's routine, or DATMSG when the code itself is
  // unknown.
  const char* routine;
};

// The offset passed to failure_lines is that of the value being read when the decode stopped. For
// a cut-off command it is one past the data: {1, 0, 0} fills 0x101 to 0x103, and the missing third
// digit is reported at 0x104.
TEST(Dispatcher, FailuresPrintTheirMessageAndStop) {
  using support::failure_lines;
  const std::vector<FailureCase> cases = {
      {"pen 17", {4, 17}, failure_lines({"PEN SELECT: Pen number exceeds 16"}, 0x102), "PNSLCT"},
      {"code 64", {0, 64}, failure_lines({"Command not recognized: 40h"}, 0x102), "DATMSG"},
      {"code 200", {200}, failure_lines({"Command not recognized: C8h"}, 0x101), "DATMSG"},
      {"pen select cut off", {0, 4}, failure_lines({"No more data in buffer"}, 0x103), "PNSLCT"},
      {"search address cut off", {1, 0, 0}, failure_lines({"No more data in buffer"}, 0x104), "SRCHAD"},
      {"scaling cut off", {9}, failure_lines({"No more data in buffer"}, 0x102), "SCALNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    EXPECT_EQ(run.decode(), c.routine);
    // Compares only as many lines from the end as are expected, so earlier output does not matter.
    EXPECT_EQ(run.last_lines(c.want.size()), c.want);
  }
}

// Running out of characters between two commands is a normal end; running out inside one is the
// "No more data in buffer" failure above. The read index then stands at length + 1, not at length.
TEST(Dispatcher, MessageEndingAfterACompleteCommandReturns) {
  CommandRun run;
  run.load(Message().pen_select(2).scaling(3));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.message.readIndex, run.ctx.message.length + 1);
}

// Turns dots on through the run option and goes through scan(), where the dot tests above set the
// plot state directly and call decode(). Pen 1 gives marker 11, then the dot is drawn at the
// origin.
TEST(Dispatcher, DotsSwitchDrawsADotAtPenDown) {
  CommandRun run;
  run.ctx.options.dotOnPenDown = true;
  EXPECT_EQ(run.scan( {Message().pen_select(1).pen_down()}), std::nullopt);
  EXPECT_EQ(run.records(), (std::vector<VectorRecord>{marker(11), {.x = 0, .y = 0, .code = record::code::kDraw}}));
}

// The pen comes from the first message and the multiplier from the second, and both must hold at
// the end. Listed offsets count from the start of the file, not of the message: SCALING is at
// 0x0B, just after the second bias, and its value at 0x0C puts END OF PLOT at 0x0D.
TEST(Dispatcher, PlotStateCarriesAcrossMessages) {
  CommandRun run(true);
  EXPECT_EQ(run.scan( {Message().search_address(2).pen_select(3), Message().scaling(4).end_of_plot()}), std::nullopt);
  EXPECT_EQ(run.ctx.plot.pen, 3);
  EXPECT_EQ(run.ctx.controller.stepMultiplier, 4);
  // Offsets: sync 0, bias 1, characters 2 to 7, EOM 8; the second bias is at 10.
  EXPECT_EQ(run.lines(), (std::vector<std::string>{"00000002  SEARCH ADDRESS:     2", "00000006  PEN SELECT: 3",
                                                   "0000000B  SCALING: 4", "0000000D  END OF PLOT"}));
}

}  // namespace
