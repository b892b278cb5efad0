
/*
 * Runs the message reader against plot files written on the spot. A message is a sync byte, a
 * bias, characters that are not below the bias, a checksum character if the link uses one, and an
 * EOM byte. MessageReader writes the bytes to a temporary file, consumes the sync as the scanner
 * would, calls RDBUFF and hands back buffer, counters and console lines as an Outcome. NXTCHR and
 * next_value then take values out of the buffer that RDBUFF left in the shared run context, so a
 * read has to come before them unless a test sets the buffer fields by hand.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "input/framing.h"
#include "input/plot_byte.h"
#include "state/run_context.h"
#include "tests/support/temp_dir.h"

namespace input {
namespace {

constexpr char kSync = '\x02';
// A bias has to be greater than this value, so 4 is the smallest one accepted and 2 is refused.
constexpr char kEom = '\x03';

// Eight upper-case digits with leading zeros, so offset 130 gives 00000082. The cast matches the
// unsigned argument that %X expects; 16 bytes leave ample room for the digits and the terminator.
std::string hex8(std::int64_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

// The lines a failure in message reading prints for the byte at `position` of message 1.
std::vector<std::string> position_lines(const std::string& message, std::int64_t position) {
  // The leading empty string is a line the report prints itself, not the one lines() drops. The
  // blank after the digits is the marker, which is an asterisk when the data has run out.
  return {"", message, "Position " + hex8(position) + " ", "Data message 1"};
}

// The left operand is taken by value and serves as the result, so expected reports can be chained
// without changing their parts.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The cases set these fields with designated initializers, which must follow the order of
// declaration; fields left out keep the defaults here.
struct Link {
  bool checksum = false;
  bool failBuffer = false;
  std::int32_t bufferSize = 128;
  // A response of blanks is printed as an empty line, because trailing blanks are cut off before
  // printing.
  std::string badResponse = "               ";
};

struct Outcome {
  // Empty when RDBUFF returned normally, otherwise the name of the routine that the fatal stop
  // carries.
  std::optional<std::string> stopped;
  std::vector<std::string> lines;  // without the empty line a fresh console starts with
  state::MessageBuffer message;
  std::int32_t bytesRead = 0;
  std::int32_t bias = 0;
};

// Reads one message from a plot file holding `bytes`, after `skip` bytes (the sync
// characters and whatever precedes them) were consumed as the scanner would.
class MessageReader {
 public:
  // The protocol and controller values must be in the context before the first read, since RDBUFF
  // takes its limits and its checksum mode from there.
  explicit MessageReader(const std::string& bytes, const Link& link = {}) {
    support::write_file(dir_ / "plot.pci", bytes);
    // EXPECT and not ASSERT, because the ASSERT macros return from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(ctx_.plotFile.open((dir_ / "plot.pci").string()));
    ctx_.protocol.syncValue = static_cast<std::uint8_t>(kSync);
    ctx_.protocol.eomValue = static_cast<std::uint8_t>(kEom);
    ctx_.protocol.checksumOn = link.checksum;
    ctx_.options.failBuffer = link.failBuffer;
    ctx_.controller.bufferSize = link.bufferSize;
    ctx_.controller.badResponse = link.badResponse;
  }

  // May be called again for the next message in the same file: file position, message count and
  // console lines carry on from the previous call. The skip has to include the sync byte, so that
  // RDBUFF begins at the bias or, in an empty message, at the EOM.
  Outcome read(std::size_t skip) {
    for (std::size_t k = 0; k < skip; ++k) read_plot_byte(ctx_);
    Outcome o;
    try {
      RDBUFF(ctx_);
    } catch (const core::FatalStop& stop) {
      // The stop is recorded instead of passed on, so the lines printed before it and the state it
      // left can still be collected below.
      o.stopped = stop.routine();
    }
    o.lines = lines();
    o.message = ctx_.message;
    o.bytesRead = ctx_.counters.bytesRead;
    o.bias = ctx_.controller.bias;
    return o;
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(console_.text());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    // Removes one empty line at most. A report that begins with an empty line of its own therefore
    // still shows it in the result.
    if (!out.empty() && out.front().empty()) out.erase(out.begin());
    // Adds a line that has been begun but not ended, so unfinished output is compared too.
    if (!console_.current_line().empty()) out.push_back(console_.current_line());
    return out;
  }

  state::RunContext& ctx() { return ctx_; }

 private:
  // Declared first and so destroyed last: the context with its open plot file goes before the
  // directory that holds the file.
  support::TempDir dir_;
  core::Console console_;
  // Built from console_, so it has to be declared after it.
  state::RunContext ctx_{console_};
};

std::string chars(std::size_t n, char c = 'A') { return std::string(n, c); }

// One report for each character beyond the buffer, at consecutive offsets. With the sync at 0 and
// the bias at 1, 1024 characters occupy 2 to 1025, so the first one too many is at 1026.
std::vector<std::string> repeated(const std::string& message, std::int64_t first, std::int64_t count) {
  std::vector<std::string> out;
  for (std::int64_t k = 0; k < count; ++k) out = out + position_lines(message, first + k);
  return out;
}

// The expected checksum is 96 minus the remainder of the sum of bias and characters divided by 32,
// which lies between 65 and 96. For bias 64 and the character 66 the sum 130 leaves 2, giving 94.
// A checksum character counts against the buffer until the EOM shows what it is, so 1029
// characters and a checksum give six reports beyond 1024. An invalid checksum character is
// reported at the offset of the EOM that follows it.
TEST(FramingTest, MessagesAreReadIntoTheBuffer) {
  struct Case {
    const char* name;
    Link link;
    std::string bytes;
    std::size_t skip;
    std::string characters;  // what the buffer holds afterwards
    std::int32_t bias;
    std::vector<std::string> lines;
  } cases[] = {
      {"characters up to the EOM", {}, std::string{kSync} + "@ABC" + kEom + "rest", 1, "ABC", '@', {}},
      {"only sync and EOM: no characters", {}, std::string{kSync} + kEom, 1, "", 0, {}},
      {"only sync and EOM with checksum on: no checksum test", {.checksum = true}, std::string{kSync} + kEom, 1, "",
       0, {}},
      {"the bias may be the EOM value plus one", {}, std::string{kSync} + "\x04\x05" + kEom, 1, "\x05", 4, {}},
      {"a full buffer is accepted", {}, std::string{kSync} + " " + chars(128) + kEom, 1, chars(128), ' ', {}},
      {"bias 64 and 66 need the checksum 94", {.checksum = true}, std::string{kSync} + "@B^" + kEom, 1, "B", 64,
       {}},
      {"checksum over bias and characters", {.checksum = true},
       // 32 + 3 * 65 = 227, 227 mod 32 = 3: checksum 93
       std::string{kSync} + " AAA]" + kEom, 1, "AAA", 32, {}},
      {"checksum 96 when the sum is a multiple of 32", {.checksum = true}, std::string{kSync} + "@@`" + kEom, 1, "@",
       64, {}},
      {"one character beyond the buffer with FAILBUFFER", {.failBuffer = true},
       std::string{kSync} + " " + chars(129) + kEom, 1, chars(129), ' ', position_lines("Buffer full", 130)},
      {"beyond 1024 characters with FAILBUFFER the rest is not stored", {.failBuffer = true, .bufferSize = 1024},
       std::string{kSync} + " " + chars(1024) + "xyz" + kEom, 1, chars(1024), ' ',
       repeated("Buffer full", 1026, 3)},
      {"the checksum is checked beyond 1024 characters too",
       {.checksum = true, .failBuffer = true, .bufferSize = 1024},
       // 32 + 1029 * 65 = 66917, mod 32 = 5: checksum 91
       std::string{kSync} + " " + chars(1029) + "[" + kEom, 1, chars(1024), ' ', repeated("Buffer full", 1026, 6)},
      {"a wrong checksum with FAILBUFFER is accepted", {.checksum = true, .failBuffer = true, .badResponse = "NAK"},
       std::string{kSync} + "@B_" + kEom, 1, "B", 64,
       {"", "NAK", "Checksum error - no retransmission requested", "Buffer data starting at position 00000001",
        "Data message 1"}},
      {"a checksum character below 64 with FAILBUFFER is removed and compared",
       {.checksum = true, .failBuffer = true},
       // 32 + 40 = 72, mod 32 = 8: the checksum would be 88
       std::string{"xy"} + kSync + " (?" + kEom, 3, "(", 32,
       position_lines("Checksum character not valid", 6) +
           std::vector<std::string>{"... stripped anyway", "", "", "Checksum error - no retransmission requested",
                                    "Buffer data starting at position 00000003", "Data message 1"}},
      {"bias alone with checksum on and FAILBUFFER", {.checksum = true, .failBuffer = true},
       std::string{kSync} + "@" + kEom, 1, "", 64,
       position_lines("Checksum character not valid", 2) +
           std::vector<std::string>{"... stripped anyway", "", "", "Checksum error - no retransmission requested",
                                    "Buffer data starting at position 00000001", "Data message 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so message count, bias and console start from their initial
    // state.
    MessageReader reader(c.bytes, c.link);
    const auto o = reader.read(c.skip);
    // With FAILBUFFER the overflow and checksum errors are printed, yet the read returns normally.
    EXPECT_EQ(o.stopped, std::nullopt);
    EXPECT_EQ(o.lines, c.lines);
    EXPECT_EQ(std::string(o.message.characters.begin(), o.message.characters.begin() + o.message.length),
              c.characters);
    EXPECT_EQ(o.message.readIndex, 0);
    // Offsets count from 0, so the number of skipped bytes is also the offset of the first byte
    // after the sync.
    EXPECT_EQ(o.message.messageStart, static_cast<std::int32_t>(c.skip));
    EXPECT_EQ(o.message.messageCount, 1);
    EXPECT_EQ(o.bias, c.bias);
    // Everything up to the EOM is consumed, nothing after it.
    EXPECT_EQ(o.bytesRead, static_cast<std::int32_t>(c.bytes.find_last_of(kEom) + 1));
  }
}

// FAILBUFFER does not excuse a character below the bias: that still stops, even right after a
// tolerated overflow at the same byte. At the end of the file the offset is the file length, as no
// byte is there to point at. The zero bias is appended as a single char, since inside a literal it
// would end the string.
TEST(FramingTest, FaultyMessagesStopAtTheOffsetOfTheFaultyByte) {
  struct Case {
    const char* name;
    Link link;
    std::string bytes;
    std::size_t skip;
    std::vector<std::string> lines;
  } cases[] = {
      {"bias below the EOM value", {}, std::string{kSync} + "\x02" + kEom, 1,
       position_lines("BIAS value less or equal EOM value", 1)},
      {"bias zero after noise", {}, std::string{"noise"} + kSync + '\0' + "A" + kEom, 6,
       position_lines("BIAS value less or equal EOM value", 6)},
      {"character below the bias", {}, std::string{kSync} + "@AB?C" + kEom, 1,
       position_lines("Character value less than BIAS", 4)},
      {"character below the bias with FAILBUFFER", {.failBuffer = true}, std::string{kSync} + "@A\x10" + kEom, 1,
       position_lines("Character value less than BIAS", 3)},
      {"one character beyond the buffer", {}, std::string{kSync} + " " + chars(129) + kEom, 1,
       position_lines("Buffer full", 130)},
      {"beyond a buffer of 256 after noise", {.bufferSize = 256}, std::string{"0123"} + kSync + " " + chars(257) + kEom,
       5, position_lines("Buffer full", 5 + 257)},
      {"beyond the buffer and below the bias", {.failBuffer = true, .bufferSize = 2},
       std::string{kSync} + " AB\x10" + kEom, 1,
       position_lines("Buffer full", 4) + position_lines("Character value less than BIAS", 4)},
      {"wrong checksum", {.checksum = true, .badResponse = "BAD\x1b[2J       "}, std::string{kSync} + "@B]" + kEom, 1,
       {"", "BAD^[[2J", "Checksum error - no retransmission requested", "Buffer data starting at position 00000001",
        "Data message 1"}},
      {"wrong checksum, blank bad response", {.checksum = true}, std::string{"abc"} + kSync + "@B]" + kEom, 4,
       {"", "", "Checksum error - no retransmission requested", "Buffer data starting at position 00000004",
        "Data message 1"}},
      {"checksum character below 64", {.checksum = true}, std::string{kSync} + " B?" + kEom, 1,
       position_lines("Checksum character not valid", 4)},
      {"bias alone with checksum on", {.checksum = true}, std::string{kSync} + "@" + kEom, 1,
       position_lines("Checksum character not valid", 2)},
      {"end of file before the bias", {}, std::string{kSync}, 1, position_lines("EOF reached", 1)},
      {"end of file among the characters", {}, std::string{"xx"} + kSync + "@ABC", 3, position_lines("EOF reached", 7)},
      {"end of file before the EOM with checksum on", {.checksum = true}, std::string{kSync} + "@B^", 1,
       position_lines("EOF reached", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageReader reader(c.bytes, c.link);
    const auto o = reader.read(c.skip);
    // An empty optional is unequal to any name, so a read that returns normally fails here as
    // well.
    EXPECT_EQ(o.stopped, "RDBUFF");
    EXPECT_EQ(o.lines, c.lines);
  }
}

TEST(FramingTest, EachMessageStartsAfresh) {
  // The messages occupy offsets 0 to 5, 6 to 7 and 8 to 11, which gives the later starts 7 and 9.
  const std::string bytes = std::string{kSync} + "@ABC" + kEom + kSync + kEom + kSync + " !" + kEom;
  MessageReader reader(bytes);
  auto o = reader.read(1);
  EXPECT_EQ(o.message.length, 3);
  std::int32_t v = 0;
  // Moves the read index off zero, so that the zero expected after the next read shows a reset.
  ASSERT_TRUE(NXTCHR(reader.ctx(), v));

  o = reader.read(1);
  EXPECT_EQ(o.message.length, 0);
  EXPECT_EQ(o.message.readIndex, 0);
  EXPECT_EQ(o.message.messageStart, 7);
  EXPECT_EQ(o.message.messageCount, 2);
  EXPECT_EQ(o.bias, '@');  // an empty message has no bias of its own

  o = reader.read(1);
  EXPECT_EQ(o.message.length, 1);
  EXPECT_EQ(o.message.messageStart, 9);
  EXPECT_EQ(o.message.messageCount, 3);
  EXPECT_EQ(o.bias, ' ');
  // The byte count runs across messages: after the third it equals the whole file, 12 bytes.
  EXPECT_EQ(o.bytesRead, static_cast<std::int32_t>(bytes.size()));
}

TEST(FramingTest, CharactersAreHandedOutWithoutTheBias) {
  // The bias is 32, so 32, 33, 95 and 255 come out as 0, 1, 63 and 223. The last byte must be read
  // as unsigned; as a signed char it would be -1 and fall below the bias.
  MessageReader reader(std::string{"abc"} + kSync + "\x20\x20\x21\x5F\xFF" + kEom);
  reader.read(4);
  auto& ctx = reader.ctx();
  std::vector<std::int32_t> values;
  for (std::int32_t v = 0; NXTCHR(ctx, v);) values.push_back(v);
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 1, 63, 223}));
  // The failed call still advanced the index: the position is that of the EOM.
  EXPECT_EQ(ctx.message.readIndex, 5);
  // The message starts at offset 4, and 4 plus the index 5 is 9, where the EOM lies.
  EXPECT_EQ(ctx.message.position(), 9);
}

// next_value ends in a fatal stop where NXTCHR returns false, and the stop carries the routine
// name given by the caller. The bias is at offset 4 and the two characters at 5 and 6, so the
// report shows 7, the EOM.
TEST(FramingTest, NoMoreShowsThePositionAfterTheLastCharacter) {
  MessageReader reader(std::string{"abc"} + kSync + " \x21\x24" + kEom);
  reader.read(4);
  auto& ctx = reader.ctx();
  EXPECT_EQ(next_value(ctx, "PNSLCT"), 1);
  EXPECT_EQ(next_value(ctx, "PNSLCT"), 4);
  try {
    next_value(ctx, "PNSLCT");
    // Reached only if the third call returns; the failure is not fatal, so the printed lines are
    // still compared.
    ADD_FAILURE() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(stop.routine(), "PNSLCT");
  }
  EXPECT_EQ(reader.lines(),
            (std::vector<std::string>{"", "No more data in buffer", "Position 00000007*", "Data message 1"}));
}

// The two empty messages print nothing and serve to bring the message number to 2. POSMSG prints
// the position it is given, whatever the message's own offsets are, and puts no empty line before
// it.
TEST(FramingTest, PositionLinesCarryTheMarkerAndTheMessageNumber) {
  MessageReader reader(std::string{kSync} + kEom + kSync + kEom);
  reader.read(1);
  reader.read(1);
  POSMSG(reader.ctx(), 0x1A2B3C, " ");
  POSMSG(reader.ctx(), 0, "*");
  EXPECT_EQ(reader.lines(), (std::vector<std::string>{"Position 001A2B3C ", "Data message 2", "Position 00000000*",
                                                      "Data message 2"}));
}

TEST(FramingTest, MessageCountsBeyondTwoToThe31ReadAsCounts) {
  // The message count wraps at 2^32 instead of overflowing; past 2^31 it still shows as a count.
  MessageReader reader(std::string{kSync} + "@B]" + kEom, {.checksum = true});
  // The read counts one more and reaches 2147483648, which printed as a signed 32-bit number would
  // be negative. The wrong checksum, 93 where 94 is due, makes the read print that number.
  reader.ctx().message.messageCount = std::numeric_limits<std::int32_t>::max();
  const auto o = reader.read(1);
  EXPECT_EQ(o.stopped, "RDBUFF");
  EXPECT_EQ(o.lines, (std::vector<std::string>{"", "", "Checksum error - no retransmission requested",
                                               "Buffer data starting at position 00000001",
                                               "Data message 2147483648"}));
  // Checks the number a second time through a direct call, without the checksum report.
  POSMSG(reader.ctx(), 5, "*");
  EXPECT_EQ(reader.lines().back(), "Data message 2147483648");
}

TEST(FramingTest, HandOutStopsAtThePhysicalCapacity) {
  // A length that claims more than the buffer holds is never read beyond it.
  MessageReader reader("");
  auto& ctx = reader.ctx();
  // Length and index are set by hand, as the file is empty and no message is read. The first call
  // takes the last slot; the second is refused although the length still claims ten more.
  ctx.message.length = state::MessageBuffer::kCapacity + 10;
  ctx.message.readIndex = state::MessageBuffer::kCapacity - 1;
  std::int32_t v = 0;
  EXPECT_TRUE(NXTCHR(ctx, v));
  EXPECT_FALSE(NXTCHR(ctx, v));
}

}  // namespace
}  // namespace input
