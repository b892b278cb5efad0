// A plot written as PCI and read again draws what the plot draws: every number of the stream
// decodes to the value meant, whatever bias, radix and controller settings the plot left.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/pci_readback.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using support::Message;
using support::PciFile;

struct ReadBack {
  pci_readback::Result result;
  std::string console;  // what the writer printed
};

// The plot's own input pass must end normally; nullopt when it stops.
std::optional<ReadBack> try_read_back(const std::vector<std::uint8_t>& bytes, const support::Framing& framing) {
  support::TempDir dir;
  support::write_file(dir / "plot.pci", bytes);
  core::Console console;
  state::RunContext ctx(console);
  ctx.protocol = {.syncCount = framing.syncCount,
                  .syncValue = framing.sync,
                  .eomValue = framing.eom,
                  .checksumOn = framing.checksum,
                  .xonXoffOrDirect = framing.xonXoff};
  EXPECT_TRUE(ctx.plotFile.open((dir / "plot.pci").string()));
  EXPECT_TRUE(ctx.vectors.create(""));
  try {
    decoder::scan_plot_file(ctx);
  } catch (const core::FatalStop&) {
    return std::nullopt;
  }
  EXPECT_TRUE(ctx.vectors.flush());
  const std::size_t before = console.text().size() + console.current_line().size();
  auto result = pci_readback::round_trip(ctx);
  EXPECT_TRUE(result.has_value());
  console.finish();
  return ReadBack{result.value_or(pci_readback::Result{}), console.text().substr(std::min(before, console.text().size()))};
}

ReadBack read_back(const std::vector<std::uint8_t>& bytes, const support::Framing& framing) {
  auto r = try_read_back(bytes, framing);
  EXPECT_TRUE(r.has_value()) << "the plot itself stops";
  return r.value_or(ReadBack{});
}

void expect_same_drawing(const ReadBack& r) {
  EXPECT_EQ(r.result.stop, "");
  ASSERT_FALSE(r.result.meant.empty());
  EXPECT_EQ(r.result.readBack, r.result.meant);
}

TEST(PciReadBack, ARadixSetLateKeepsEverySearchAddressDigitInRange) {
  const auto path = std::filesystem::path(TAVO_SOURCE_DIR) / "tests/fixtures/hostile/pci_readback_15B.pci";
  const auto text = support::read_file(path);
  const auto r = read_back(std::vector<std::uint8_t>(text.begin(), text.end()), support::Framing{});
  expect_same_drawing(r);
  // Address 19528 in radix 9: 241 would not fit after the bias; 223, 162, 7 do.
  EXPECT_NE(r.result.bytes.find(std::string("\x21\xFF\xC2\x27", 4)), std::string::npos);
  EXPECT_EQ(r.console, "\n");
}

// Settings the stream cannot carry as they are: each is left out or replaced with one
// warning line, and the drawing still reads back.
TEST(PciReadBack, SettingsThatDoNotFitAreLeftOutWithOneWarning) {
  struct Case {
    const char* name;
    support::Framing framing;
    std::vector<std::pair<Message, int>> messages;  // message and bias
    const char* warning;
  };
  auto drawing = [] { return Message().search_address(3).pen_select(2).pen_down().delta(500, 300).delta(-20, 700); };
  const Case cases[] = {
      {"a last bias with no room for delta characters", {}, {{drawing(), 32}, {Message().nop(), 250}},
       "Bias 20h used for the PCI output: the plot's bias FAh cannot carry its commands"},
      {"a radix beyond one character at the last bias", {}, {{Message().radix_definition(250), 4}, {drawing(), 4},
                                                            {Message().nop(), 100}},
       "Radix definition left out of the PCI output: radix FAh does not fit one character"},
      {"a response request string holding the sync character", {},
       {{Message().escape_string(6, std::string("R\x02Q", 3)), 32}, {drawing(), 32}},
       "Response request string left out of the PCI output: it holds the sync or EOM character"},
      {"a turnaround delay beyond one character at the last bias", {},
       {{Message().escape_string(6, "RQ").escape_value(3, 200), 32}, {drawing(), 32}, {Message().nop(), 100}},
       "Turnaround delay left out of the PCI output: it does not fit one character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PciFile f(c.framing);
    for (const auto& [m, bias] : c.messages) f.message(m, bias);
    const auto r = read_back(f.bytes(), c.framing);
    expect_same_drawing(r);
    EXPECT_EQ(r.console, std::string("\n") + c.warning + "\n");
  }
}

TEST(PciReadBack, ABiasEqualToTheSyncCharacterIsReplaced) {
  support::Framing framing;
  framing.sync = 0x40;
  PciFile f(framing);
  f.message(Message().search_address(1).pen_down().delta(100, 100).delta(3000, -200), 0x40);
  const auto r = read_back(f.bytes(), framing);
  expect_same_drawing(r);
  EXPECT_EQ(r.console, "\nBias 20h used for the PCI output: the plot's bias 40h cannot carry its commands\n");
}

// With a checksum, an EOM among the checksum characters (65 to 96) or a bias above 65: NOP
// characters keep every checksum character at or above the bias and off the EOM.
TEST(PciReadBack, ChecksumCharactersStayReadable) {
  const struct {
    const char* name;
    std::uint8_t eom;
    int bias;
  } cases[] = {{"EOM 70", 70, 71}, {"EOM 65", 65, 67}, {"bias 90", 3, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::Framing framing;
    framing.checksum = true;
    framing.eom = c.eom;
    PciFile f(framing);
    // Messages of whole commands; keep those whose checksum character the plot itself can carry.
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
      Message m;
      m.pen_select(1 + i % 3).pen_down().delta(i * 7 % 50 - 20, i * 11 % 40 - 15).delta(i % 9, 30);
      std::vector<int> codes;
      for (const int x : m.values()) codes.push_back(x + c.bias);
      const int sum = support::checksum_character(c.bias, codes);
      if (sum < c.bias || sum == c.eom) continue;
      f.message(m, c.bias);
      ++kept;
    }
    ASSERT_GT(kept, 0);
    expect_same_drawing(read_back(f.bytes(), framing));
  }
}

TEST(PciReadBack, TwoEndsOfPlotInARowKeepThePosition) {
  PciFile f;
  f.message(Message().search_address(2).pen_down().delta(100, 100).end_of_plot().end_of_plot().pen_down().delta(50, 0));
  expect_same_drawing(read_back(f.bytes(), support::Framing{}));
}

// Generated plots: pens, several plots, radix changes, a new bias in every message, long and
// short moves, under every framing the link settings allow.
TEST(PciReadBack, GeneratedPlotsReadBackUnderEveryFraming) {
  std::mt19937 random(1995);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  int readable = 0;
  for (int plot = 0; plot < 200; ++plot) {
    SCOPED_TRACE("plot " + std::to_string(plot));
    support::Framing framing;
    framing.syncCount = pick(1, 2);
    framing.checksum = pick(0, 1) == 1;
    framing.sync = static_cast<std::uint8_t>(pick(0, 40));
    framing.eom = static_cast<std::uint8_t>(pick(0, 100));
    if (framing.checksum && framing.eom >= 65) framing.eom = static_cast<std::uint8_t>(pick(0, 64));
    PciFile f(framing);
    int radix = 64;
    for (int m = pick(1, 6); m > 0; --m) {
      Message msg(radix);
      for (int c = pick(1, 12); c > 0; --c) {
        switch (pick(0, 9)) {
          case 0: msg.search_address(pick(1, std::min(2000, radix * radix * radix - 1))); break;
          case 1: msg.pen_select(pick(0, 16)); break;
          case 2: msg.pen_down(); break;
          case 3: msg.pen_up(); break;
          case 4: msg.end_of_plot(); break;
          case 5:
            radix = pick(2, 120);
            msg.radix_definition(radix);
            break;
          default: {
            const int reach = std::min(pick(0, 1) == 1 ? 40000 : 3000, radix * radix * radix - 1);
            msg.delta(pick(-reach, reach), pick(-reach, reach));
          }
        }
      }
      // Every value of the message must fit after its bias, and the bias lie above the EOM.
      int largest = 63;
      for (const int v : msg.values()) largest = std::max(largest, v);
      const int low = framing.eom + 1;
      // A checksum character (65 to 96) must not fall below the bias.
      const int high = std::min(255 - largest, framing.checksum ? 65 : 255);
      if (low > high) continue;
      f.message(msg, pick(low, high));
    }
    f.message(Message(radix).search_address(1).pen_down().delta(3, 3), std::max(32, framing.eom + 1));
    const auto r = try_read_back(f.bytes(), framing);
    if (!r) continue;  // a checksum character that equals the EOM, say: the plot is unreadable itself
    ++readable;
    EXPECT_EQ(r->result.stop, "");
    EXPECT_EQ(r->result.readBack, r->result.meant);
  }
  EXPECT_GT(readable, 150);
}

}  // namespace
