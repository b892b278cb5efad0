
/*
 * Feeds small byte strings to scan_plot_file and compares the console lines, the message count and
 * the routine named by a stop with what the layout of the bytes calls for. A Case goes through
 * check to scan, which writes the bytes to a temporary file, sets up a fresh RunContext from the
 * Link and returns an Outcome. Most messages hold one PAUSE, whose listing line carries its
 * offset, so the expected lines also prove where each message was found. Two tests run the whole
 * program instead, to see what reaches its output.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace input {
namespace {

constexpr char kSync = '\x02';
constexpr char kEom = '\x03';
// 26 characters long, and kEnd has 15; the offsets written as plain numbers in the cases below are
// built from these lengths.
const std::string kMarker = "&&&&CALCOMP DEVICE CONTROL";
const std::string kEnd = "^^^^END OF FILE";

// A data message holding one PAUSE command (value 10, bias 32): its listing line shows where
// the scanner found the message.
std::string pause_message(int syncs = 1) { return std::string(static_cast<std::size_t>(syncs), kSync) + " *" + kEom; }

// Offsets are listed as eight upper-case hex digits, so 42 becomes 0000002A. The cast is needed
// because %X takes an unsigned int, not a size_t.
std::string hex8(std::size_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v));
  return text;
}

// The listing line of the PAUSE in a pause_message that starts at `offset`.
std::string pause_at(std::size_t offset, int syncs = 1) {
  // The address is that of the command character, which follows the syncs and the bias character.
  // With one sync at offset 4 the bias is at 5 and the command at 6, giving "00000006  PAUSE".
  return hex8(offset + static_cast<std::size_t>(syncs) + 1) + "  PAUSE";
}

// The protocol settings a case can vary. The defaults describe a link on which no response request
// string is looked for between messages.
struct Link {
  int syncCount = 1;
  bool xonXoff = true;
  // Kept apart from the string itself, because a string that is defined but empty needs no search,
  // while an undefined one stops the run.
  bool requestDefined = false;
  std::string responseRequest = {};
};

struct Outcome {
  std::optional<std::string> stopped;
  std::vector<std::string> lines;  // without the empty line a fresh console starts with
  std::int32_t bytesRead = 0;
  std::int32_t messages = 0;
  bool fileOpen = true;
};

// Scans the bytes as a plot file and reports what was printed and counted. A stop is caught here
// and becomes part of the result, so cases that end in a stop are checked like the others.
Outcome scan(const std::string& bytes, const Link& link = {}) {
  support::TempDir dir;
  support::write_file(dir / "plot.pci", bytes);
  core::Console console;
  state::RunContext ctx(console);
  ctx.options.listOnly = true;  // no scratch file needed
  ctx.protocol.syncCount = link.syncCount;
  ctx.protocol.syncValue = static_cast<std::uint8_t>(kSync);
  ctx.protocol.eomValue = static_cast<std::uint8_t>(kEom);
  ctx.protocol.xonXoffOrDirect = link.xonXoff;
  if (link.requestDefined) {
    ctx.controller.responseRequestDefined = true;
    ctx.controller.responseRequest = link.responseRequest;
    // The string is held padded with blanks to 15 characters, so "ZQ" is followed by 13 blanks
    // that the search has to leave out.
    ctx.controller.responseRequest.resize(15, ' ');
  }
  EXPECT_TRUE(ctx.plotFile.open((dir / "plot.pci").string()));
  Outcome o;
  try {
    decoder::scan_plot_file(ctx);
  } catch (const core::FatalStop& stop) {
    o.stopped = stop.routine();
  }
  std::istringstream in(console.text());
  for (std::string line; std::getline(in, line);) o.lines.push_back(line);
  if (!o.lines.empty() && o.lines.front().empty()) o.lines.erase(o.lines.begin());
  // The last line may not have been ended yet, as with the message before a stop, so it is added
  // from the console's current line.
  if (!console.current_line().empty()) o.lines.push_back(console.current_line());
  o.bytesRead = ctx.counters.bytesRead;
  o.messages = ctx.message.messageCount;
  o.fileOpen = ctx.plotFile.is_open();
  return o;
}

struct Case {
  const char* name;
  Link link;
  std::string bytes;
  std::vector<std::string> lines;
  std::optional<std::string> stopped;  // routine of the stop line
  std::int32_t messages;
};

// Compares one case with its run. An expected stop is given by routine name alone; the reason for
// it shows in the last of the expected lines.
void check(const Case& c) {
  SCOPED_TRACE(c.name);
  const auto o = scan(c.bytes, c.link);
  EXPECT_EQ(o.stopped, c.stopped);
  EXPECT_EQ(o.lines, c.lines);
  EXPECT_EQ(o.messages, c.messages);
  // Only a scan that reached its normal end has to have counted every byte and closed the file.
  if (!o.stopped) {
    EXPECT_EQ(o.bytesRead, static_cast<std::int32_t>(c.bytes.size()));
    EXPECT_FALSE(o.fileOpen);
  }
}

TEST(ScannerTest, FindsTheDataMessages) {
  // With two syncs required, the byte after a lone sync is used up in finding that the second one
  // is missing. Here sync and x take offsets 0 and 1, and the message is found at 2.
  const std::string lone = std::string{kSync} + "x";
  // Put right after a lone sync, the block loses its first & to that check, so the marker no
  // longer matches and the block passes as noise. After an ordinary byte it is whole and gets
  // listed. Either way the message starts at 1 + 46 = 47.
  const std::string block = kMarker + "text" + kEnd + "\n";
  const Case cases[] = {
      {"no sync byte at all", {}, "abc", {"3 bytes read, no sync sequence found"}, "TAVO", 0},
      {"an empty file", {}, "", {"0 bytes read, no sync sequence found"}, "TAVO", 0},
      {"one message after noise", {}, "ab" + pause_message(), {pause_at(2)}, std::nullopt, 1},
      {"messages back to back and noise after them",
       {},
       pause_message() + pause_message() + "zz",
       {pause_at(0), pause_at(4)},
       std::nullopt,
       2},
      {"a message of sync and EOM only", {}, std::string{"a"} + kSync + kEom + "b", {}, std::nullopt, 1},
      {"two syncs open a message", {.syncCount = 2}, "ab" + pause_message(2), {pause_at(2, 2)}, std::nullopt, 1},
      {"two syncs: a lone sync and the byte after it are dropped",
       {.syncCount = 2},
       lone + pause_message(2),
       {pause_at(2, 2)},
       std::nullopt,
       1},
      {"two syncs: only a lone sync", {.syncCount = 2}, lone, {"2 bytes read, no sync sequence found"}, "TAVO", 0},
      {"two syncs: a sync as the last byte", {.syncCount = 2}, "abc" + std::string{kSync},
       {"4 bytes read, no sync sequence found"}, "TAVO", 0},
      {"two syncs: a marker right after a lone sync is not recognised",
       {.syncCount = 2},
       std::string{kSync} + block + pause_message(2),
       {pause_at(1 + block.size(), 2)},
       std::nullopt,
       1},
      {"two syncs: the same marker after an ordinary byte is",
       {.syncCount = 2},
       "x" + block + pause_message(2),
       {"00000001  (Start of CDCL)", kMarker + "text" + kEnd, pause_at(1 + block.size(), 2)},
       std::nullopt,
       1},
  };
  for (const auto& c : cases) check(c);
}

TEST(ScannerTest, DeviceControlBlocksAreCopiedToTheConsole) {
  // CR LF and a bare LF both end a line, while a CR not followed by LF is shown as ^M, so CR CR LF
  // gives one ^M and a line end. Other control characters appear in caret form and 0x9B as <9B>.
  // The sync byte in the block must not open a message.
  const std::string text = "line 1\r\nline\x1b[2J 2\n" + std::string{kSync} + " in\tblock\r\r\n\x9b" + "\r" + kEnd;
  const std::string block = kMarker + text;
  // Two blocks in a row put the second at 26 + 1 + 15 = 42, listed as 0000002A, and the message at
  // 84. In the wrapping case the marker and 54 characters fill exactly 80 columns, and the line of
  // 80 characters must not leave an empty line behind it.
  const Case cases[] = {
      {"a block between noise and a message",
       {},
       "ab" + block + "\n" + pause_message(),
       {"00000002  (Start of CDCL)", kMarker + "line 1", "line^[[2J 2", "^B in^Iblock^M", "<9B>^M" + kEnd,
        pause_at(2 + block.size() + 1)},
       std::nullopt,
       1},
      {"two blocks in a row",
       {},
       kMarker + "A" + kEnd + kMarker + "B" + kEnd + pause_message(),
       {"00000000  (Start of CDCL)", kMarker + "A" + kEnd, "0000002A  (Start of CDCL)", kMarker + "B" + kEnd,
        pause_at(84)},
       std::nullopt,
       1},
      {"long lines wrap at the console width",
       {},
       kMarker + std::string(54, 'a') + std::string(60, 'b') + "\r\n" + std::string(80, 'c') + "\r\n" + kEnd +
           pause_message(),
       {"00000000  (Start of CDCL)", kMarker + std::string(54, 'a'), std::string(60, 'b'), std::string(80, 'c'),
        kEnd, pause_at(26 + 54 + 60 + 2 + 80 + 2 + 15)},
       std::nullopt,
       1},
      {"the marker is recognised at the end of the file too",
       {},
       pause_message() + kMarker + kEnd,
       {pause_at(0), "00000004  (Start of CDCL)", kMarker + kEnd},
       std::nullopt,
       1},
      {"a block whose end marker is missing",
       {},
       pause_message() + kMarker + "abc\n^^^^END OF FIL",
       {pause_at(0), "00000004  (Start of CDCL)", kMarker + "abc", "^^^^END OF FIL",
        "Not encountered: '^^^^END OF FILE\\n' in CDCL command"},
       "TAVO",
       1},
  };
  for (const auto& c : cases) check(c);
}

TEST(ScannerTest, ResponseRequestStringsAreSkipped) {
  // On this link the string has to follow each message, the last one too, which is why the inputs
  // that scan to the end finish with ZQ.
  const Link zq{.xonXoff = false, .requestDefined = true, .responseRequest = "ZQ"};
  // 48 bytes of noise and ZQ make 50, the longest search that prints nothing. One byte more, as in
  // noise51, brings up the search line.
  const std::string noise50 = std::string(48, 'n') + "ZQ";
  const std::string noise51 = std::string(49, 'n') + "ZQ";
  const std::string searchLine = "Search mode: Response request string ";
  // The dots count bytes searched: 452 bytes pass 200 and 400 and give two. In the case with sync
  // bytes the text to search ends in ZZQ, so after the failed first match the second Z must still
  // count as a start. That message is followed by five bytes, which puts the next one at 4 + 5 =
  // 9.
  const Case cases[] = {
      {"no response request string defined",
       {.xonXoff = false},
       pause_message() + pause_message(),
       {pause_at(0), "Response request string not defined", "Protocol not XON/XOFF or controller not in direct mode"},
       "TAVO",
       1},
      {"the string right after each message", zq, pause_message() + "ZQ" + pause_message() + "ZQ",
       {pause_at(0), pause_at(6)}, std::nullopt, 2},
      {"sync bytes before the string are skipped", zq,
       pause_message() + kSync + kSync + "Z" + "ZQ" + pause_message() + "ZQ", {pause_at(0), pause_at(9)},
       std::nullopt, 2},
      {"trailing blanks of the string are not searched for",
       {.xonXoff = false, .requestDefined = true, .responseRequest = "Q  "},
       pause_message() + "Q" + pause_message() + "Q", {pause_at(0), pause_at(5)}, std::nullopt, 2},
      {"the string found with the 50th byte", zq, pause_message() + noise50 + pause_message() + "ZQ",
       {pause_at(0), pause_at(4 + 50)}, std::nullopt, 2},
      {"a longer search is shown", zq, pause_message() + noise51 + pause_message() + "ZQ",
       {pause_at(0), searchLine, pause_at(4 + 51)}, std::nullopt, 2},
      {"a dot for every 200 bytes of search", zq,
       pause_message() + std::string(450, 'n') + "ZQ" + pause_message() + "ZQ",
       {pause_at(0), searchLine + "..", pause_at(4 + 452)}, std::nullopt, 2},
      {"the file ends before the string", zq, pause_message() + "Z",
       {pause_at(0), "EOF reached before response request string"}, "TAVO", 1},
      {"the file ends during a long search", zq, pause_message() + std::string(200, 'Z'),
       {pause_at(0), searchLine + ".", "EOF reached before response request string"}, "TAVO", 1},
      {"an empty string needs no search", {.xonXoff = false, .requestDefined = true, .responseRequest = ""},
       pause_message() + pause_message(), {pause_at(0), pause_at(4)}, std::nullopt, 2},
  };
  for (const auto& c : cases) check(c);
}

TEST(ScannerTest, TheResponseRequestStringCanBeSetByThePlot) {
  support::Framing framing{.xonXoff = false, .responseRequest = "\x05OK"};
  support::Message m;
  // The first message carries the string in an escape command, so it must take effect before the
  // search that follows that same message.
  m.escape_string(6, "\x05OK").nop();
  support::PciFile file(framing);
  file.message(m).raw("noise").message(support::Message().nop());
  const auto& bytes = file.bytes();
  // The Link leaves the string undefined on purpose: unless the plot defined it, the scan would
  // stop after the first message.
  const auto o = scan(std::string(bytes.begin(), bytes.end()), {.xonXoff = false});
  EXPECT_EQ(o.stopped, std::nullopt);
  EXPECT_EQ(o.messages, 2);
  EXPECT_EQ(o.bytesRead, static_cast<std::int32_t>(bytes.size()));
}

TEST(ScannerTest, ThePlotFileNeverReachesTheTerminalRaw) {
  support::TempDir dir;
  support::write_file(dir / "TAVO.CFG", support::config_text(support::Framing{}));
  support::PciFile file;
  // An escape sequence that sets a terminal's title, ended by BEL, and one that changes the text
  // colour. In caret form ESC becomes ^[ and BEL becomes ^G, so both can be read but have no
  // effect.
  file.device_control("\x1b]0;title\x07\x1b[31m\r\n").message(support::Message().nop());
  support::write_file(dir / "PLOT.PCI", file.bytes());
  const auto r = support::run_tavo(dir.path(), {"PLOT.PCI", "/LIST"});
  EXPECT_TRUE(r.contains_line("00000000  (Start of CDCL)")) << r.out;
  EXPECT_TRUE(r.contains_line(kMarker + "^[]0;title^G^[[31m")) << r.out;
  EXPECT_TRUE(r.contains_line(kEnd)) << r.out;
  // Searches the whole output and not just the block's lines, so a raw ESC or BEL anywhere fails
  // the test.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find('\x07'), std::string::npos);
}

TEST(ScannerTest, BytesReadBeyondTwoToThe31ReadAsACount) {
  // The counter wraps at 2^32 instead of overflowing; past 2^31 it still shows as a count.
  support::TempDir dir;
  support::write_file(dir / "plot.pci", std::string("ab"));
  core::Console console;
  state::RunContext ctx(console);
  ctx.options.listOnly = true;
  ctx.protocol.syncValue = static_cast<std::uint8_t>(kSync);
  // Starting the counter at 2147483647 lets two bytes carry it past the signed range without a
  // file of 2 GiB.
  ctx.counters.bytesRead = std::numeric_limits<std::int32_t>::max();
  ASSERT_TRUE(ctx.plotFile.open((dir / "plot.pci").string()));
  try {
    decoder::scan_plot_file(ctx);
    // Reached only if the scan returns; the input has no sync byte, so it has to stop.
    ADD_FAILURE() << "no stop";
  } catch (const core::FatalStop& stop) {
    EXPECT_EQ(stop.routine(), "TAVO");
  }
  // 2147483647 + 2 = 2147483649; read as a signed number the wrapped counter would print as
  // negative.
  EXPECT_EQ(console.current_line(), "2147483649 bytes read, no sync sequence found");
}

TEST(ScannerTest, AFileWithoutDataMessagesEndsTheRun) {
  support::TempDir dir;
  support::write_file(dir / "TAVO.CFG", support::config_text(support::Framing{}));
  support::write_file(dir / "PLOT.PCI", std::string("no messages here\n"));
  const auto r = support::run_tavo(dir.path(), {"PLOT.PCI", "/LIST"});
  // Fatal, because the next line indexes the second line from the end.
  ASSERT_GE(r.lines.size(), 2u) << r.out;
  EXPECT_EQ(r.lines[r.lines.size() - 2], "17 bytes read, no sync sequence found") << r.out;
  EXPECT_EQ(r.lines.back(), "STOP [TAVO]") << r.out;
}

}  // namespace
}  // namespace input
