
/*
 * Checks how numbers in plot commands are decoded: pen deltas, radix definitions, delta parameters
 * and the hexadecimal helpers. Most tests load a list of character values into a CommandRun,
 * decode it and compare pen position, radix or console lines. Digits are weighted by the radix
 * held in the controller, so a radix definition affects the deltas after it in the same message.
 * The delta parameter tests call RDDELT directly and show that it shares the digit format but
 * leaves the pen alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/numbers.h"
#include "state/run_context.h"
#include "tests/input/command_fixture.h"

namespace input {
namespace {

using support::CommandRun;
using support::failure_lines;

constexpr std::int32_t kAt = CommandRun::kMessageStart;  // file offset of the bias character

// Needed in this namespace, since argument-dependent lookup on standard vectors would only search
// std; it joins a command's own line with the failure lines after it.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The first value selects the digit counts and signs, then all X digits come before the Y digits,
// highest weight first. With radix 64, the digits 1, 2, 3 give 1 * 4096 + 2 * 64 + 3 = 4227.
// Values 16, 17 and 18 take three digits each and differ only in the signs. An axis without digits
// does not move.
TEST(NumbersTest, DeltasMoveThePenByTheirDigits) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::int32_t x, y;
  } cases[] = {
      {"three digits each, radix 64", {16, 1, 2, 3, 0, 0, 5}, 4227, 5},
      {"negative X", {17, 1, 2, 3, 0, 0, 5}, -4227, 5},
      {"negative Y", {18, 0, 0, 1, 0, 0, 1}, 1, -1},
      {"both negative, two digits", {23, 1, 0, 0, 63}, -64, -63},
      {"character 28 moves only Y, by three digits", {28, 0, 1, 0}, 0, 64},
      {"character 29 moves only X", {29, 1, 0, 0}, -4096, 0},
      {"character 39 moves only Y down, one digit", {39, 7}, 0, -7},
      {"mixed counts: 2 X digits, 3 Y digits", {40, 1, 1, 0, 0, 2}, 65, 2},
      {"mixed counts: 3 X digits, 1 Y digit", {55, 0, 1, 1, 9}, -65, -9},
      {"digits above the radix are weighted like any other", {20, 1, 100, 0, 200}, 164, 200},
      {"deltas add up", {24, 1, 2, 24, 3, 4, 27, 10, 10}, -6, -4},
      {"a new radix weights the following digits", {7, 9, 20, 1, 2, 3, 4}, 12, 34},
      {"radix 1: every digit weighs 1", {7, 0, 16, 5, 6, 7, 1, 1, 1}, 18, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    // No value means the whole message was decoded without a stop.
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.ctx.plot.currentX, c.x);
    EXPECT_EQ(run.ctx.plot.currentY, c.y);
  }
}

TEST(NumbersTest, TheLargestDigitsInTheLargestRadix) {
  // Bias 1 allows the digit 254, and radix definition 254 gives radix 255: 255^3 - 1.
  CommandRun run;
  // The second argument is the bias: 1 + 254 = 255 is the largest byte. Value 19 makes both axes
  // negative with three digits each, and 254 * (65025 + 255 + 1) = 16581374.
  run.load({7, 254, 19, 254, 254, 254, 254, 254, 254}, 1);
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.controller.radix, 255);
  EXPECT_EQ(run.ctx.plot.currentX, -16581374);
  EXPECT_EQ(run.ctx.plot.currentY, -16581374);
}

// Both axes move by -3. X stays in range; Y starts one above the minimum, passes it after one step
// and continues from the maximum, ending at the maximum minus 1.
TEST(NumbersTest, ThePositionWrapsAroundInsteadOfOverflowing) {
  CommandRun run;
  run.ctx.plot.currentX = std::numeric_limits<std::int32_t>::max() - 1;
  run.ctx.plot.currentY = std::numeric_limits<std::int32_t>::min() + 1;
  run.load({27, 3, 3});
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.plot.currentX, std::numeric_limits<std::int32_t>::max() - 4);
  EXPECT_EQ(run.ctx.plot.currentY, std::numeric_limits<std::int32_t>::max() - 1);
}

// The offset in front is that of the delta character: the first delta fills 101 to 103
// hexadecimal, so the second is listed at 104. Signed digit counts are printed, and the position
// in brackets is the one after the move, here 1 - 10 = -9 and 2 - 10 = -8.
TEST(NumbersTest, DeltaListingLine) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::vector<std::string> lines;
  } cases[] = {
      {"three digits each",
       {16, 1, 2, 3, 0, 0, 5},
       {"00000101  DELTA: X 3 Y 3, DX= 4227 DY=    5  (X=      4227 Y=         5)"}},
      {"negative counts and the position carried on",
       {24, 1, 2, 27, 10, 10},
       {"00000101  DELTA: X 1 Y 1, DX=    1 DY=    2  (X=         1 Y=         2)",
        "00000104  DELTA: X-1 Y-1, DX=  -10 DY=  -10  (X=        -9 Y=        -8)"}},
      {"one axis", {28, 0, 0, 9}, {"00000101  DELTA: X 0 Y 3, DX=    0 DY=    9  (X=         0 Y=         9)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run(true);
    run.load(c.values);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.lines(), c.lines);
  }
}

// Deltas differ here from radix definitions, which print their line in either mode.
TEST(NumbersTest, DeltasPrintNothingOutsideTheListing) {
  CommandRun run;
  run.load({16, 1, 2, 3, 0, 0, 5});
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.lines(), std::vector<std::string>{});
}

// The radix is the value plus one, so 0 is allowed and gives 1, and the printed number is the
// radix itself: 63 becomes 64, shown as 40h.
TEST(NumbersTest, RadixDefinition) {
  struct Case {
    const char* name;
    bool listing;
    std::vector<int> values;
    std::int32_t radix;
    std::string line;
  } cases[] = {
      {"63 gives radix 64", false, {7, 63}, 64, "00000101  RADIX DEFINITION:40h"},
      {"9 gives radix 10", false, {7, 9}, 10, "00000101  RADIX DEFINITION:0Ah"},
      {"the largest radix", false, {7, 254}, 255, "00000101  RADIX DEFINITION:FFh"},
      {"after a NOP, in listing mode", true, {0, 7, 0}, 1, "00000102  RADIX DEFINITION:01h"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run(c.listing);
    run.load(c.values, 1);
    EXPECT_EQ(run.decode(), std::nullopt);
    EXPECT_EQ(run.ctx.controller.radix, c.radix);
    // The square is stored beside the radix as the weight of a third digit, so both must change
    // together.
    EXPECT_EQ(run.ctx.controller.radixSquared, c.radix * c.radix);
    // Calling back() on an empty list is undefined, so the test has to end here if nothing was
    // printed.
    ASSERT_FALSE(run.lines().empty());
    EXPECT_EQ(run.lines().back(), c.line);
  }
}

// The position is that of the missing value. In the second row the delta character is at kAt + 1
// and its five digits at kAt + 2 to kAt + 6, so the sixth is missed at kAt + 7. A radix definition
// has already printed its title by then, which is why that line comes first.
TEST(NumbersTest, MessagesThatEndInsideANumberStop) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::string routine;
    std::vector<std::string> lines;
  } cases[] = {
      {"radix definition without its value", {7}, "RADXDF",
       std::vector<std::string>{"00000101  RADIX DEFINITION"} + failure_lines({"No more data in buffer"}, kAt + 2)},
      {"delta without its last Y digit", {16, 1, 2, 3, 0, 0}, "DELTA",
       failure_lines({"No more data in buffer"}, kAt + 7)},
      {"delta without any X digit", {25}, "DELTA", failure_lines({"No more data in buffer"}, kAt + 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    EXPECT_EQ(run.decode(), c.routine);
    EXPECT_EQ(run.lines(), c.lines);
  }
}

// Reads a delta parameter from the loaded message as the dash and symbol commands do.
struct ParameterRead {
  std::optional<std::string> stopped;
  std::int32_t dy = 0, dx = 0, ny = 0, nx = 0;
};

ParameterRead read_parameter(CommandRun& run) {
  ParameterRead r;
  try {
    // Y comes before X in both pairs. All four outputs have the same type, so swapped arguments
    // would compile unnoticed.
    RDDELT(run.ctx, r.dy, r.dx, r.ny, r.nx);
  } catch (const core::FatalStop& stop) {
    r.stopped = stop.routine();
  }
  return r;
}

// Value 21 takes two digits each with X negative: -(1 * 64 + 2) = -66 and 3 * 64 + 4 = 196. The
// counts carry the sign of their axis, hence -2 and 2. The second call continues where the first
// ended and reads 36 with one Y digit.
TEST(NumbersTest, DeltaParametersDoNotMoveThePen) {
  CommandRun run;
  run.load({21, 1, 2, 3, 4, 36, 5});
  auto r = read_parameter(run);
  EXPECT_EQ(r.stopped, std::nullopt);
  EXPECT_EQ(r.dx, -66);
  EXPECT_EQ(r.dy, 196);
  EXPECT_EQ(r.nx, -2);
  EXPECT_EQ(r.ny, 2);
  r = read_parameter(run);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.dy, 5);
  EXPECT_EQ(r.nx, 0);
  EXPECT_EQ(r.ny, 1);
  EXPECT_EQ(run.ctx.plot.currentX, 0);
  EXPECT_EQ(run.ctx.plot.currentY, 0);
  // No record may be counted either, as a parameter draws nothing by itself.
  EXPECT_EQ(run.ctx.counters.records, 0);
}

// Two routines can stop the read: DELTAS refuses the delta character, and RDDELT runs out of data.
// Value 15 lies directly below 16, the lowest one accepted in these tests.
TEST(NumbersTest, WrongDeltaCharactersAndShortParametersStop) {
  struct Case {
    const char* name;
    std::vector<int> values;
    std::string routine;
    std::vector<std::string> lines;
  } cases[] = {
      {"value 15", {15}, "DELTAS", failure_lines({"DELTA in command: Wrong delta character"}, kAt + 1)},
      {"value 64", {64}, "DELTAS", failure_lines({"DELTA in command: Wrong delta character"}, kAt + 1)},
      {"value 0", {0}, "DELTAS", failure_lines({"DELTA in command: Wrong delta character"}, kAt + 1)},
      {"no delta character", {}, "RDDELT", failure_lines({"No more data in buffer"}, kAt + 1)},
      {"a Y digit missing", {16, 1, 2, 3, 4, 5}, "RDDELT", failure_lines({"No more data in buffer"}, kAt + 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    EXPECT_EQ(read_parameter(run).stopped, c.routine);
    EXPECT_EQ(run.lines(), c.lines);
  }
}

TEST(NumbersTest, HexadecimalText) {
  core::Console console;
  struct Case {
    std::int32_t value;
    std::string eight;
  } eights[] = {{0, "00000000"}, {26, "0000001A"}, {0x00ABCDEF, "00ABCDEF"}, {0x7FFFFFFF, "7FFFFFFF"}};
  for (const auto& c : eights) {
    SCOPED_TRACE(c.eight);
    EXPECT_EQ(DEZHX8(c.value), c.eight);
  }
  struct Pair {
    std::int32_t value;
    std::string two;
  } twos[] = {{0, "00"}, {9, "09"}, {10, "0A"}, {64, "40"}, {0xA5, "A5"}, {255, "FF"}};
  for (const auto& c : twos) {
    SCOPED_TRACE(c.two);
    EXPECT_EQ(DEZHX2(console, c.value), c.two);
    // Converting the text back must give the starting value, so the pair is checked in both
    // directions: A5 is 10 * 16 + 5 = 165.
    EXPECT_EQ(HX2DEZ(console, c.two), c.value);
  }
  // The two-digit helpers take the console for their error message; valid input must leave it
  // untouched.
  EXPECT_EQ(console.text(), "");
}

TEST(NumbersTest, HexadecimalTextOutOfRangeStops) {
  struct Case {
    const char* name;
    // A function object lets calls with different argument types share one table. Each row gets
    // its own console below, so its text holds one message only.
    std::function<void(core::Console&)> call;
    std::string message;
    std::string routine;
  } cases[] = {
      {"256 in two digits", [](core::Console& c) { DEZHX2(c, 256); }, "Internal error - INTEGER*1 limit", "DEZHX2"},
      {"-1 in two digits", [](core::Console& c) { DEZHX2(c, -1); }, "Internal error - INTEGER*1 limit", "DEZHX2"},
      {"lower case digit", [](core::Console& c) { HX2DEZ(c, "a0"); }, "Internal error - Wrong character", "HX2DEZ"},
      {"G as first digit", [](core::Console& c) { HX2DEZ(c, "G0"); }, "Internal error - Wrong character", "HX2DEZ"},
      {"blank as second digit", [](core::Console& c) { HX2DEZ(c, "0 "); }, "Internal error - Wrong character",
       "HX2DEZ"},
      {"one character only", [](core::Console& c) { HX2DEZ(c, "A"); }, "Internal error - Wrong character", "HX2DEZ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Console console;
    try {
      c.call(console);
      // Reached only if the call returned normally.
      ADD_FAILURE() << "no stop";
    } catch (const core::FatalStop& stop) {
      EXPECT_EQ(stop.routine(), c.routine);
    }
    console.finish();
    // These messages stand alone, without the position and message number that reading faults
    // print.
    EXPECT_EQ(console.text(), "\n" + c.message + "\n");
  }
}

// Negative odd numbers matter because -3 % 2 is -1 in C++, so a comparison with 1 would miss them.
// The minimum is included because it has no positive counterpart in 32 bits.
TEST(NumbersTest, EvenForEverySign) {
  struct Case {
    std::int32_t n;
    bool even;
  } cases[] = {{0, true},   {1, false},  {2, true},   {-1, false}, {-2, true},
               {-3, false}, {-4, true},  {std::numeric_limits<std::int32_t>::min(), true},
               {std::numeric_limits<std::int32_t>::max(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(EVEN(c.n), c.even);
  }
}

}  // namespace
}  // namespace input
