
/*
 * Feeds escape commands to the message decoder and checks the listing line, the controller setting
 * left behind, or the routine named when the run stops. Most tests load one message straight into
 * the buffer of a CommandRun, decode it and then look at the console and the controller state. The
 * buffer size test instead scans a plot file, because that limit acts when the following message
 * is read. A fresh CommandRun for each case keeps settings from leaking into the next one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/escape_sequence.h"
#include "state/run_context.h"
#include "tests/input/command_fixture.h"

namespace {

using support::CommandRun;
using support::failure_lines;
using support::Message;

// The controller strings are compared at a fixed width of 15, filled with blanks. s must not be
// longer than that: the subtraction is unsigned and would wrap to a huge count.
std::string padded(const std::string& s) { return s + std::string(15 - s.size(), ' '); }

struct SettingCase {
  const char* name;
  Message message;
  std::string line;  // the whole listing line
  // Called on the controller after decoding, so a case can test the stored value separately from
  // the text that was listed.
  std::function<void(const state::ControllerState&)> check;
};

// The number that opens each line is the file position of the command's first character, 101h for
// a message with one command. The 128 byte case sets 1024 first, which takes two characters, so
// its own line starts at 103h and the size has to change back.
TEST(EscapeSequence, CodesListTheirSettingInEveryRun) {
  const std::vector<SettingCase> cases = {
      {"disable double buffering", Message().escape(0), "00000101  ESCAPE SEQUENCE - Disable Double Buffering",
       [](const auto& k) { EXPECT_FALSE(k.doubleBuffering); }},
      {"enable double buffering", Message().escape(1), "00000101  ESCAPE SEQUENCE - Enable Double Buffering",
       [](const auto& k) { EXPECT_TRUE(k.doubleBuffering); }},
      {"response suffix length", Message().escape_value(2, 7),
       "00000101  ESCAPE SEQUENCE - Set Response Suffix Length:7 characters",
       [](const auto& k) { EXPECT_EQ(k.responseSuffixLength, 7); }},
      {"suffix length 4 on an XON/XOFF link", Message().escape_value(2, 4),
       "00000101  ESCAPE SEQUENCE - Set Response Suffix Length:4 characters",
       [](const auto& k) { EXPECT_EQ(k.responseSuffixLength, 4); }},
      {"turnaround delay 50", Message().escape_value(3, 50), "00000101  ESCAPE SEQUENCE - Set Turnaround Delay:1.00 s",
       [](const auto& k) { EXPECT_FLOAT_EQ(k.turnaroundDelay, 1.0f); }},
      {"turnaround delay 7", Message().escape_value(3, 7), "00000101  ESCAPE SEQUENCE - Set Turnaround Delay:0.14 s",
       [](const auto& k) { EXPECT_FLOAT_EQ(k.turnaroundDelay, 0.14f); }},
      {"good response", Message().escape_string(4, "OK\r"),
       "00000101  ESCAPE SEQUENCE - Set Good Response Message: 'OK^M'",
       [](const auto& k) { EXPECT_EQ(k.goodResponse, padded("OK\r")); }},
      {"bad response", Message().escape_string(5, "BAD"), "00000101  ESCAPE SEQUENCE - Set Bad Response Message: 'BAD'",
       [](const auto& k) { EXPECT_EQ(k.badResponse, padded("BAD")); }},
      // 0x34 0x31 0x35 0x3A: the low nibbles 4 1 and 5 A give "A" and "Z".
      {"response request AZ", Message().values({8, 6, 2, 0x34, 0x31, 0x35, 0x3A}),
       "00000101  ESCAPE SEQUENCE - Set Response Request String: 'AZ'",
       [](const auto& k) {
         EXPECT_EQ(k.responseRequest, padded("AZ"));
         EXPECT_TRUE(k.responseRequestDefined);
       }},
      {"only the low nibbles count", Message().values({8, 6, 1, 0x74, 0xC1}),
       "00000101  ESCAPE SEQUENCE - Set Response Request String: 'A'",
       [](const auto& k) { EXPECT_EQ(k.responseRequest, padded("A")); }},
      {"response request length 0", Message().values({8, 6, 0}),
       "00000101  ESCAPE SEQUENCE - Set Response Request String: ''",
       [](const auto& k) {
         // A length of 0 still counts as a definition: the string becomes 15 blanks and the flag
         // is set.
         EXPECT_EQ(k.responseRequest, padded(""));
         EXPECT_TRUE(k.responseRequestDefined);
       }},
      {"response request of 15", Message().escape_string(6, "ABCDEFGHIJKLMNO"),
       "00000101  ESCAPE SEQUENCE - Set Response Request String: 'ABCDEFGHIJKLMNO'",
       [](const auto& k) { EXPECT_EQ(k.responseRequest, "ABCDEFGHIJKLMNO"); }},
      {"escape byte shown, stored raw", Message().escape_string(6, "\x1b[2J"),
       "00000101  ESCAPE SEQUENCE - Set Response Request String: '^[[2J'",
       [](const auto& k) { EXPECT_EQ(k.responseRequest, padded("\x1b[2J")); }},
      {"maximum waiting time", Message().escape_value(7, 30),
       "00000101  ESCAPE SEQUENCE - Set Maximum Waiting Time: 30 s",
       [](const auto& k) { EXPECT_EQ(k.maximumWaitingTime, 30); }},
      {"waiting response", Message().escape_string(8, "WAIT"),
       "00000101  ESCAPE SEQUENCE - Set Waiting Response Message: 'WAIT'",
       [](const auto& k) { EXPECT_EQ(k.waitingResponse, padded("WAIT")); }},
      {"disable DEL", Message().escape(9), "00000101  ESCAPE SEQUENCE - Disable <DEL> Character Definition",
       [](const auto& k) { EXPECT_TRUE(k.delDefinitionDisabled); }},
      {"buffer 128", Message().escape(13).escape(10),
       "00000103  ESCAPE SEQUENCE - Extended Buffer Control: 16 buffers = 128 bytes",
       [](const auto& k) { EXPECT_EQ(k.bufferSize, 128); }},
      {"buffer 256", Message().escape(11), "00000101  ESCAPE SEQUENCE - Extended Buffer Control: 8 buffers = 256 bytes",
       [](const auto& k) { EXPECT_EQ(k.bufferSize, 256); }},
      {"buffer 512", Message().escape(12), "00000101  ESCAPE SEQUENCE - Extended Buffer Control: 4 buffers = 512 bytes",
       [](const auto& k) { EXPECT_EQ(k.bufferSize, 512); }},
      {"buffer 1024", Message().escape(13),
       "00000101  ESCAPE SEQUENCE - Extended Buffer Control: 2 buffers = 1024 bytes",
       [](const auto& k) { EXPECT_EQ(k.bufferSize, 1024); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    // Needed by the case with suffix length 4, which a handshaking link rejects.
    run.ctx.protocol.xonXoffOrDirect = true;
    // The second value is the escape code. Double buffering starts on for code 0 and off for code
    // 1, the opposite of what each should leave, so a command that did nothing would fail its
    // check.
    run.ctx.controller.doubleBuffering = c.message.values()[1] == 0;
    run.load(c.message);
    EXPECT_EQ(run.decode(), std::nullopt);
    // Must stop the test here when nothing was printed, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(run.lines().empty());
    EXPECT_EQ(run.lines().back(), c.line);
    c.check(run.ctx.controller);
  }
}

// The whole output is compared, so an extra line would fail. NOP takes one character, which puts
// the escape command at 102h.
TEST(EscapeSequence, ListedInListingModeToo) {
  CommandRun run(true);
  run.load(Message().nop().escape(1));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.lines(),
            (std::vector<std::string>{"00000101  NOP", "00000102  ESCAPE SEQUENCE - Enable Double Buffering"}));
}

// Tries both sides of each limit: 4 and 64 are refused, 5 and 63 accepted. The values that are too
// large print the same "less than 5" text as the small ones.
TEST(EscapeSequence, SuffixLengthOnAHandshakingLink) {
  const struct {
    int value;
    bool accepted;
  } cases[] = {{4, false}, {5, true}, {63, true}, {64, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    CommandRun run;
    run.ctx.protocol.xonXoffOrDirect = false;
    run.load(Message().escape_value(2, c.value));
    if (c.accepted) {
      EXPECT_EQ(run.decode(), std::nullopt);
      EXPECT_EQ(run.ctx.controller.responseSuffixLength, c.value);
    } else {
      EXPECT_EQ(run.decode(), "ESCSEQ");
      // Position 103h is the length character, after the command at 101h and the code at 102h.
      // Only the tail of the console is compared because other output may come before it.
      const auto want = failure_lines(
          {"ESCAPE SEQUENCE - Set Response Suffix Length: Length less than 5", "Not XON/XOFF protocol or direct mode"},
          0x103);
      EXPECT_EQ(run.last_lines(want.size()), want);
    }
  }
}

// With radix 10 a length of 10 already stops the run, although the radix a new context starts with
// lets 63 through.
TEST(EscapeSequence, SuffixLimitFollowsTheRadix) {
  CommandRun run;
  run.ctx.controller.radix = 10;
  run.load(Message().escape_value(2, 10));
  EXPECT_EQ(run.decode(), "ESCSEQ");
}

struct FailureCase {
  const char* name;
  std::vector<int> values;
  std::vector<std::string> want;
};

// A bad length or code is reported at its own character, but missing data at the position just
// past the end. The string that is cut off has six values, 101h to 106h, and its length of 2 needs
// four nibble characters where three are present, so it fails at 107h. Wrong codes end the
// position line with a blank instead of a star.
TEST(EscapeSequence, FailuresPrintTheirMessageAndStop) {
  const std::vector<FailureCase> cases = {
      {"good response of 16", {8, 4, 16},
       failure_lines({"ESCAPE SEQUENCE - Set Good Response Message: Length exceeds 15"}, 0x103)},
      {"bad response of 16", {8, 5, 16},
       failure_lines({"ESCAPE SEQUENCE - Set Bad Response Message: Length exceeds 15"}, 0x103)},
      {"response request of 40", {8, 6, 40},
       failure_lines({"ESCAPE SEQUENCE - Set Response Request String: Length exceeds 15"}, 0x103)},
      {"waiting response of 16", {8, 8, 16},
       failure_lines({"ESCAPE SEQUENCE - Set Waiting Response Message: Length exceeds 15"}, 0x103)},
      {"code 14", {8, 14}, failure_lines({"ESCAPE SEQUENCE: Wrong code: 0Eh"}, 0x102, " ")},
      {"code 200", {0, 8, 200}, failure_lines({"ESCAPE SEQUENCE: Wrong code: C8h"}, 0x103, " ")},
      {"no code", {8}, failure_lines({"No more data in buffer"}, 0x102)},
      {"no delay value", {8, 3}, failure_lines({"No more data in buffer"}, 0x103)},
      {"string cut off", {8, 6, 2, 0x34, 0x31, 0x35}, failure_lines({"No more data in buffer"}, 0x107)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandRun run;
    run.load(c.values);
    EXPECT_EQ(run.decode(), "ESCSEQ");
    EXPECT_EQ(run.last_lines(c.want.size()), c.want);
  }
}

// Length 16 stops the run, yet the flag is already set, so the flag alone does not prove that a
// string was stored.
TEST(EscapeSequence, ResponseRequestIsDefinedBeforeItsStringIsRead) {
  CommandRun run;
  run.load(std::vector<int>{8, 6, 16});
  EXPECT_EQ(run.decode(), "ESCSEQ");
  EXPECT_TRUE(run.ctx.controller.responseRequestDefined);
}

// The second string is shorter on purpose: overwriting only its two characters would leave "NONGER
// TEXT".
TEST(EscapeSequence, NewStringReplacesTheOldOne) {
  CommandRun run;
  run.load(Message().escape_string(5, "LONGER TEXT").escape_string(5, "NO"));
  EXPECT_EQ(run.decode(), std::nullopt);
  EXPECT_EQ(run.ctx.controller.badResponse, padded("NO"));
}

// The first message sets the size to 1024; the second then fills the buffer exactly or exceeds it
// by one character.
TEST(EscapeSequence, BufferSizeAppliesToTheNextMessage) {
  const struct {
    int characters;
    bool accepted;
  } cases[] = {{1024, true}, {1025, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.characters);
    CommandRun run;
    Message nops;
    for (int k = 0; k < c.characters; ++k) nops.nop();
    // The optional type is spelled out so that both branches of the conditional have a common
    // type.
    EXPECT_EQ(run.scan({Message().escape(13), nops}), c.accepted ? std::nullopt : std::optional<std::string>("RDBUFF"));
    if (!c.accepted) {
      // Guards the index below, where size() - 3 would wrap for fewer than three lines.
      ASSERT_GE(run.lines().size(), 3u);
      EXPECT_EQ(run.lines()[run.lines().size() - 3], "Buffer full");
    }
  }
}

}  // namespace
