// The link guess over generated plot files of every framing: it must decode each to exactly the
// records of the settings the file was written with; files that decode as well under other
// settings name them; files that are no plot decode under none.
#include "decoder/link_guess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace input {
namespace {

using Bytes = std::vector<std::uint8_t>;

state::ProtocolSettings settings_of(const support::Framing& f) {
  return state::ProtocolSettings{.syncCount = f.syncCount,
                          .syncValue = f.sync,
                          .eomValue = f.eom,
                          .checksumOn = f.checksum,
                          .xonXoffOrDirect = f.xonXoff};
}

std::string describe(const state::ProtocolSettings& s) {
  return std::to_string(s.syncCount) + ";" + std::to_string(s.syncValue) + ";" + std::to_string(s.eomValue) + ";" +
         (s.checksumOn ? "T" : "F") + ";" + (s.xonXoffOrDirect ? "T" : "F");
}

// The whole file decoded by the ordinary input pass into a real scratch file, and the records
// read back; nothing when the decode stopped.
std::optional<std::vector<record::VectorRecord>> records_of(const Bytes& bytes, const state::ProtocolSettings& s) {
  core::Console console;
  state::RunContext ctx(console);
  ctx.protocol = s;
  ctx.plotFile.open_bytes(bytes);
  if (!ctx.vectors.create("")) return std::nullopt;
  try {
    decoder::scan_plot_file(ctx);
  } catch (const core::FatalStop&) {
    return std::nullopt;
  }
  if (!ctx.vectors.flush()) return std::nullopt;
  std::vector<record::VectorRecord> records(static_cast<std::size_t>(ctx.counters.records));
  for (std::int32_t n = 1; n <= ctx.counters.records; ++n) {
    if (!ctx.vectors.read(n, records[static_cast<std::size_t>(n - 1)])) return std::nullopt;
  }
  return records;
}

std::optional<decoder::LinkGuess> guess(const Bytes& bytes) {
  const auto head = bytes.size() > decoder::kGuessHead ? std::span(bytes).first(decoder::kGuessHead) : std::span(bytes);
  return decoder::guess_link(head, core::RunOptions{}, state::TransformSettings{});
}

constexpr std::string_view kBlockText = "&&&&CALCOMP DEVICE CONTROL";

// One generated file: the framing and what else the stream holds.
struct Case {
  support::Framing framing;
  int messages = 1;
  int bias = 32;
  bool deviceControl = false;  // a device control block before the data
  int leadingNoise = 0;        // bytes before the first message
  bool noise = false;          // a few bytes between messages now and then
};

// Bytes that belong to no message: anything but the sync value, and never the start of a
// device control block.
Bytes noise_bytes(std::mt19937& random, int count, std::uint8_t sync) {
  Bytes out;
  std::uniform_int_distribution<int> byte(0, 255);
  while (static_cast<int>(out.size()) < count) {
    const auto b = static_cast<std::uint8_t>(byte(random));
    if (b != sync && b != '&') out.push_back(b);
  }
  return out;
}

Bytes build(const Case& c, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> step(-3000, 3000);
  std::uniform_int_distribution<int> chance(0, 99);
  support::PciFile file(c.framing);
  file.raw(noise_bytes(random, c.leadingNoise, c.framing.sync));
  if (c.deviceControl) file.device_control("RECORDED ON A 907\r\n");
  for (int k = 0; k < c.messages; ++k) {
    support::Message m;
    if (k == 0) {
      m.search_address(1).pen_select(1);
      if (!c.framing.xonXoff) m.escape_string(6, c.framing.responseRequest);
      m.pen_down();
    }
    for (int i = 0; i < 12; ++i) {
      const int roll = chance(random);
      if (roll < 8) {
        m.pen_up();
      } else if (roll < 16) {
        m.pen_down();
      } else if (roll < 19) {
        m.pen_select(1 + roll % 4);
      } else {
        m.delta(step(random), step(random));
      }
    }
    if (k + 1 == c.messages) m.end_of_plot();
    file.message(m, c.bias);
    if (c.noise && chance(random) < 30) file.raw(noise_bytes(random, 1 + chance(random) % 20, c.framing.sync));
  }
  return file.bytes();
}

// Sync values, among them values that the message characters also hold (33 to 95 here).
constexpr std::uint8_t kSyncs[] = {0x00, 0x02, 0x16, 0x1F, 0x21, 0x41, 0x55, 0x7F};
constexpr std::uint8_t kEoms[] = {0x03, 0x00, 0x0D, 0x1F, 0x04};
constexpr int kMessageCounts[] = {1, 2, 3, 7, 40, 1000};
const std::string kRequests[] = {"\x05", "REQ?", "\x1B.E"};

std::vector<Case> generated_cases() {
  std::vector<Case> cases;
  int variant = 0;
  for (const int syncs : {1, 2}) {
    for (const std::uint8_t sync : kSyncs) {
      for (const bool checksum : {false, true}) {
        for (const bool direct : {true, false}) {
          for (int k = 0; k < 5; ++k, ++variant) {
            Case c;
            c.framing.syncCount = syncs;
            c.framing.sync = sync;
            c.framing.eom = kEoms[static_cast<std::size_t>(variant) % std::size(kEoms)];
            if (c.framing.eom == sync) c.framing.eom = 0x03;
            c.framing.checksum = checksum;
            c.framing.xonXoff = direct;
            if (!direct) c.framing.responseRequest = kRequests[static_cast<std::size_t>(variant) % std::size(kRequests)];
            c.messages = kMessageCounts[static_cast<std::size_t>(variant * 7) % std::size(kMessageCounts)];
            c.bias = variant % 3 == 0 ? 40 : 32;
            // The scanner meets a block's marker only when the sync value is not among its letters.
            c.deviceControl = variant % 4 == 1 && kBlockText.find(static_cast<char>(sync)) == std::string_view::npos;
            c.leadingNoise = variant % 9 == 4 ? 3000 : 0;
            c.noise = variant % 2 == 0;
            cases.push_back(c);
          }
        }
      }
    }
  }
  return cases;
}

TEST(LinkGuessTest, EveryGeneratedFramingDecodesToTheRecordsOfItsTrueSettings) {
  const auto cases = generated_cases();
  int ambiguous = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    const auto truth = settings_of(c.framing);
    SCOPED_TRACE("case " + std::to_string(i) + ": " + describe(truth) + ", " + std::to_string(c.messages) +
                 " messages, bias " + std::to_string(c.bias) + (c.deviceControl ? ", block" : "") +
                 (c.leadingNoise ? ", leading noise" : "") + (c.noise ? ", noise" : ""));
    const auto bytes = build(c, static_cast<unsigned>(i));
    const auto expected = records_of(bytes, truth);
    ASSERT_TRUE(expected) << "the fixture must decode under its own settings";
    const auto g = guess(bytes);
    ASSERT_TRUE(g);
    if (!g->rivals.empty()) ++ambiguous;
    const auto got = records_of(bytes, g->settings);
    ASSERT_TRUE(got) << "guessed " << describe(g->settings);
    EXPECT_EQ(*got, *expected) << "guessed " << describe(g->settings);
  }
  EXPECT_EQ(ambiguous, 0);
}

// One message that ends with END OF PLOT, bias 50 (its code is 65, "A"), its delta chosen so
// that the characters before it sum to what makes 65 their checksum character.
Bytes checksum_lookalike(const support::Framing& f) {
  constexpr int kBias = 50;
  for (int d = 1; d < 200; ++d) {
    support::Message m;
    m.search_address(1).pen_select(1).pen_down().delta(d, 0);
    std::vector<int> codes;
    for (const int v : m.values()) codes.push_back(v + kBias);
    if (support::checksum_character(kBias, codes) != 15 + kBias) continue;
    m.end_of_plot();
    return support::PciFile(f).message(m, kBias).bytes();
  }
  ADD_FAILURE() << "no delta gives the checksum";
  return {};
}

TEST(LinkGuessTest, EqualDecodesWithOtherRecordsAreNamed) {
  support::Framing truth;  // checksum off
  const auto bytes = checksum_lookalike(truth);
  const auto g = guess(bytes);
  ASSERT_TRUE(g);
  // Read with a checksum, the last character is the checksum and END OF PLOT is gone: both
  // decode every byte, with other records. A checksum that matches is taken first.
  auto withChecksum = settings_of(truth);
  withChecksum.checksumOn = true;
  EXPECT_EQ(describe(g->settings), describe(withChecksum));
  ASSERT_EQ(g->rivals.size(), 1u);
  EXPECT_EQ(describe(g->rivals.front()), describe(settings_of(truth)));
  EXPECT_NE(records_of(bytes, g->settings), records_of(bytes, g->rivals.front()));
}

TEST(LinkGuessTest, EqualDecodesWithTheSameRecordsAreNoRivals) {
  // An empty response request string is found where its search begins: with or without the
  // handshake the file decodes alike, so the guess is certain and takes direct mode.
  support::Framing f;
  support::Message m;
  m.search_address(1).pen_select(2).escape_string(6, "").pen_down().delta(500, 300).end_of_plot();
  const auto bytes = support::PciFile(f).message(m).bytes();
  auto handshake = settings_of(f);
  handshake.xonXoffOrDirect = false;
  ASSERT_EQ(records_of(bytes, handshake), records_of(bytes, settings_of(f)));
  const auto g = guess(bytes);
  ASSERT_TRUE(g);
  EXPECT_EQ(describe(g->settings), describe(settings_of(f)));
  EXPECT_TRUE(g->rivals.empty());
}

Bytes random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(byte(random));
  return out;
}

Bytes file_bytes(const std::filesystem::path& path) {
  const auto text = support::read_file(path);
  return Bytes(text.begin(), text.end());
}

TEST(LinkGuessTest, FilesThatAreNoPlotDecodeUnderNoSettings) {
  const std::filesystem::path source(TAVO_SOURCE_DIR);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "The quick brown fox jumps over the lazy dog, line " + std::to_string(i) + ".\r\n";
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x02}},
      {"a PNG picture", file_bytes(source / "docs/preview-house.png")},
      {"the README", file_bytes(source / "README.md")},
      {"text with line ends", Bytes(text.begin(), text.end())},
      {"4 KiB of random bytes", random_bytes(4096, 1)},
      {"64 KiB of random bytes", random_bytes(65536, 2)},
      {"1 MiB of random bytes", random_bytes(1 << 20, 3)},
      {"sync and EOM bytes only", Bytes(3000, 0x02)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto g = guess(c.bytes);
    EXPECT_FALSE(g) << "guessed " << describe(g->settings);
  }
}

TEST(LinkGuessTest, DamagedFilesStillGiveTheirSettings) {
  Case c;
  c.framing.syncCount = 2;
  c.framing.sync = 0x16;
  c.framing.checksum = true;
  c.messages = 40;
  const auto whole = build(c, 7);
  const auto truth = settings_of(c.framing);

  // Cut in the middle of the last message: the messages before it decode as before.
  const Bytes cut(whole.begin(), whole.end() - 9);
  auto g = guess(cut);
  ASSERT_TRUE(g);
  EXPECT_EQ(describe(g->settings), describe(truth));

  // Kilobytes of noise before the data.
  std::mt19937 random(5);
  Bytes noisy = noise_bytes(random, 20000, c.framing.sync);
  noisy.insert(noisy.end(), whole.begin(), whole.end());
  g = guess(noisy);
  ASSERT_TRUE(g);
  EXPECT_EQ(describe(g->settings), describe(truth));

  // Only the head counts: garbage after it does not change the guess.
  Bytes longFile;
  while (longFile.size() < decoder::kGuessHead) longFile.insert(longFile.end(), whole.begin(), whole.end() - 1);
  const auto tail = random_bytes(5000, 9);
  longFile.insert(longFile.end(), tail.begin(), tail.end());
  g = guess(longFile);
  ASSERT_TRUE(g);
  EXPECT_EQ(describe(g->settings), describe(truth));

  // A short plot padded with ^Z to a whole disk block.
  Case small;
  small.messages = 3;
  Bytes padded = build(small, 8);
  const auto smallTruth = settings_of(small.framing);
  padded.resize(512, 0x1A);
  g = guess(padded);
  ASSERT_TRUE(g);
  EXPECT_EQ(describe(g->settings), describe(smallTruth));

  // Noise longer than the head: no data message begins in it.
  Bytes late = noise_bytes(random, decoder::kGuessHead, c.framing.sync);
  late.insert(late.end(), whole.begin(), whole.end());
  EXPECT_FALSE(guess(late));
}

TEST(LinkGuessTest, TheGuessIsTheSameOnEveryRun) {
  Case c;
  c.framing.sync = 0x41;
  c.messages = 200;
  c.noise = true;
  const auto bytes = build(c, 11);
  const auto first = guess(bytes);
  ASSERT_TRUE(first);
  for (int i = 0; i < 3; ++i) {
    const auto again = guess(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(again->settings), describe(first->settings));
    EXPECT_EQ(again->rivals.size(), first->rivals.size());
  }
}

TEST(LinkGuessTest, ADecodeThatWouldGrowWithoutBoundIsCutShort) {
  // A dash pattern of one-step pieces along lines just short of the 100,000 pieces that are
  // drawn solid: every piece is a record. The trial stops at the record limit and counts as
  // clean so far.
  support::Framing f;
  support::Message first;
  first.search_address(1).pen_select(1).dash_pattern({1, 1}).dash_enable().pen_down();
  support::PciFile file(f);
  file.message(first);
  for (int k = 0; k < 4; ++k) {
    support::Message m;
    m.delta(99000, 0).delta(0, 99000).delta(-99000, 0).delta(0, -99000);
    file.message(m);
  }
  const auto bytes = file.bytes();
  const auto t = decoder::try_link(bytes, settings_of(f), core::RunOptions{}, state::TransformSettings{});
  EXPECT_TRUE(t.clean);
  EXPECT_GT(t.records, decoder::kGuessRecordLimit);
  EXPECT_LT(t.records, decoder::kGuessRecordLimit + 10000);
  EXPECT_LT(t.messages, 5);
}

TEST(LinkGuessTest, CandidatesNeedTheirSyncAndAFramedFirstMessage) {
  support::Framing f;
  f.sync = 0x16;
  f.eom = 0x0D;
  support::Message m;
  m.search_address(1).pen_select(1).pen_down().delta(100, 100).end_of_plot();
  const auto bytes = support::PciFile(f).message(m).bytes();
  const auto candidates = decoder::link_candidates(bytes);
  ASSERT_FALSE(candidates.empty());
  for (const auto& s : candidates) {
    SCOPED_TRACE(describe(s));
    // The sync value occurs in the file, the EOM ends the first message it opens.
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), s.syncValue), bytes.end());
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), s.eomValue), bytes.end());
  }
  const auto truth = settings_of(f);
  EXPECT_TRUE(std::any_of(candidates.begin(), candidates.end(),
                          [&](const state::ProtocolSettings& s) { return describe(s) == describe(truth); }));
  // No sync value that is absent, and no EOM other than the byte that ends the first message.
  EXPECT_TRUE(std::none_of(candidates.begin(), candidates.end(),
                           [](const state::ProtocolSettings& s) { return s.syncValue == 0x02 || s.eomValue == 0x03; }));
}

}  // namespace
}  // namespace input
