
/*
 * Feeds DSHLIN with encoded messages and checks the dash state, the console text and how far the
 * message was read. The value after the command code decides what happens: 0 switches dashes on, 1
 * switches them off, and a larger one is the number of segments that follow. Each test fills the
 * message buffer with load before the call, because DSHLIN continues from the read index left
 * there. Failures arrive as a FatalStop after an explanation has gone to the console.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pipeline/dash_line.h"
#include "state/run_context.h"
#include "tests/pipeline/pipeline_fixture.h"
#include "tests/support/pci_builder.h"

namespace pipeline_test {
namespace {

// Positions on the console are this start plus an offset into the message, so 00000101 points at
// the first value after the command code.
constexpr std::int32_t kMessageStart = 0x100;

// Puts the message in the buffer as if the dispatcher had just read its first character,
// the DASHLINE command code.
void load(state::RunContext& ctx, const support::Message& m) {
  auto& buffer = ctx.message;
  const auto& values = m.values();
  buffer.length = static_cast<std::int32_t>(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) buffer.characters.at(k) = static_cast<std::uint8_t>(values[k]);
  // Index 0 holds the command code and counts as read. The message count set below is what appears
  // as "Data message 3" in the failure texts.
  buffer.readIndex = 1;
  buffer.messageStart = kMessageStart;
  buffer.messageCount = 3;
}

// Puts the command code 13 in front, so callers list only what follows it.
support::Message dashline(std::initializer_list<int> values) {
  support::Message m;
  m.value(13).values(values);
  return m;
}

TEST(Dshlin, SwitchesDashMode) {
  struct Row {
    std::string name;
    int v;
    bool listing, solidLines, enabledBefore, wantEnabled;
    std::string wantLine;  // the console line in listing mode
  };
  // SOLIDLINES keeps dashes off even when the message enables them, but the listing still says
  // Enabled: it reports the command and not the resulting state.
  const std::vector<Row> rows = {
      {"enable", 0, false, false, false, true, ""},
      {"enable, listed", 0, true, false, false, true, "00000101  DASHLINE: Enabled"},
      {"enable under SOLIDLINES", 0, false, true, false, false, ""},
      {"enable under SOLIDLINES, listed", 0, true, true, false, false, "00000101  DASHLINE: Enabled"},
      {"disable", 1, false, false, true, false, ""},
      {"disable, listed", 1, true, false, true, false, "00000101  DASHLINE: Disabled"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Context t(false);
    t.ctx.options.listOnly = r.listing;
    t.ctx.options.solidLines = r.solidLines;
    t.ctx.dash.enabled = r.enabledBefore;
    load(t.ctx, dashline({r.v}));
    pipeline::DSHLIN(t.ctx);
    EXPECT_EQ(t.ctx.dash.enabled, r.wantEnabled);
    EXPECT_EQ(t.console.current_line(), r.wantLine);
    // Exactly one value after the command code has been consumed.
    EXPECT_EQ(t.ctx.message.readIndex, 2);
  }
}

TEST(Dshlin, DefinesThePatternWithTheStepMultiplier) {
  Context t(false);
  t.ctx.options.listOnly = true;
  t.ctx.controller.stepMultiplier = 2;
  // Values that a fresh pattern would not have, so that a restart of the phase would show up
  // below.
  t.ctx.dash.index = 5;
  t.ctx.dash.carry = 2.5;
  support::Message m;
  // The multiplier doubles the segments to -20, 20 and -10. The pattern length adds their absolute
  // values, 20 + 20 + 10 = 50, and the gap length just the positive ones, 20. Segments are stored
  // from index 1.
  m.dash_pattern({-10, 10, -5}).value(0);
  load(t.ctx, m);
  pipeline::DSHLIN(t.ctx);

  const auto& d = t.ctx.dash;
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.segments.at(1), -20);
  EXPECT_EQ(d.segments.at(2), 20);
  EXPECT_EQ(d.segments.at(3), -10);
  EXPECT_EQ(d.patternLength, 50);
  EXPECT_EQ(d.gapLength, 20);
  // Defining a pattern neither switches dash mode on nor restarts the phase.
  EXPECT_FALSE(d.enabled);
  EXPECT_EQ(d.index, 5);
  EXPECT_DOUBLE_EQ(d.carry, 2.5);
  EXPECT_EQ(t.console.current_line(), "00000101  DASHLINE:3 segments");
  // The command ends after its deltas: the NOP behind them is left for the dispatcher.
  EXPECT_EQ(t.ctx.message.readIndex, m.values().size() - 1);
}

TEST(Dshlin, PatternSumOfExactly32767IsAccepted) {
  Context t(false);
  support::Message m;
  // 16384 + 16383 = 32767, the largest sum allowed; only the positive segment counts as gap.
  m.dash_pattern({-16384, 16383});
  load(t.ctx, m);
  pipeline::DSHLIN(t.ctx);
  EXPECT_EQ(t.ctx.dash.count, 2);
  EXPECT_EQ(t.ctx.dash.patternLength, 32767);
  EXPECT_EQ(t.ctx.dash.gapLength, 16383);
}

TEST(Dshlin, Failures) {
  struct Row {
    std::string name;
    support::Message message;
    std::int32_t multiplier;
    std::vector<std::string> want;
  };
  support::Message tooLong;
  tooLong.dash_pattern({-20000, 20000});  // 13, 2, delta character, 3 + 3 digits
  support::Message tooLongScaled;
  // 20000 steps would be accepted as they are; doubled to 40000 they exceed the limit, so the
  // check has to follow the multiplication.
  tooLongScaled.dash_pattern({-10000, 10000});
  support::Message huge;
  // Scaled by 255 each segment is 66,846,465 steps, far beyond 16 bits, so the sum has to be kept
  // in a wider type to be recognised as too large.
  huge.dash_pattern({-262143, 262143});
  // The sum is checked after the whole pattern is read: nine values give position 109. Running out
  // of data counts the read that failed, so a message of the command code alone reports 102 and
  // one of seven values 108. A wrong delta character stops under the name DELTAS, because the
  // delta reader raises that stop itself.
  const std::vector<Row> rows = {
      {"more than 16 segments", dashline({17}), 1,
       {"", "DASHLINE: Number of segments exceeds 16", "Position 00000102*", "Data message 3", "STOP [DSHLIN]"}},
      {"segment sum above 32767", tooLong, 1,
       {"", "DASHLINE: Segment sum exceeds 32767", "Position 00000109*", "Data message 3", "STOP [DSHLIN]"}},
      {"sum above 32767 after the multiplier", tooLongScaled, 2,
       {"", "DASHLINE: Segment sum exceeds 32767", "Position 00000109*", "Data message 3", "STOP [DSHLIN]"}},
      {"largest segments and multiplier", huge, 255,
       {"", "DASHLINE: Segment sum exceeds 32767", "Position 00000109*", "Data message 3", "STOP [DSHLIN]"}},
      {"message ends before the count", dashline({}), 1,
       {"", "No more data in buffer", "Position 00000102*", "Data message 3", "STOP [DSHLIN]"}},
      {"message ends before the first delta", dashline({2}), 1,
       {"", "No more data in buffer", "Position 00000103*", "Data message 3", "STOP [DSHLIN]"}},
      {"message ends inside the digits of a delta", dashline({4, 24, 10, 10, 16, 1}), 1,
       {"", "No more data in buffer", "Position 00000108*", "Data message 3", "STOP [DSHLIN]"}},
      {"a wrong delta character stays the delta reader's", dashline({2, 15}), 1,
       {"", "DELTA in command: Wrong delta character", "Position 00000103*", "Data message 3", "STOP [DELTAS]"}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Context t(false);
    t.ctx.controller.stepMultiplier = r.multiplier;
    load(t.ctx, r.message);
    // Taken before the call so that only console lines from this run are compared.
    const auto before = t.lines().size();
    // A try block is used because the caught stop is needed for comparing the text; a throw
    // assertion would check only the type.
    try {
      pipeline::DSHLIN(t.ctx);
      ADD_FAILURE() << "no stop";
    } catch (const core::FatalStop& stop) {
      EXPECT_EQ(t.lines_since(before, stop), r.want);
    }
    // No rejected message leaves a pattern defined, even when some of its segments had been read.
    EXPECT_EQ(t.ctx.dash.count, 0);
  }
}

}  // namespace
}  // namespace pipeline_test
