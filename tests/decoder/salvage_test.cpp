// /SALVAGE over generated plot files with one kind of damage each: which plots the run keeps,
// the position and stop line it names, and the stops it leaves alone.
#include "decoder/salvage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "tests/support/pci_builder.h"

namespace decoder {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Plot n: search address n, a pen, two lines, END OF PLOT, in two messages.
support::PciFile& add_plot(support::PciFile& file, int n) {
  // Plots differ in their coordinates through n: plot 2 moves by 80, 30 and then by -10, 10. END
  // OF PLOT sits in the second message, so damage in either message leaves the plot without its
  // end.
  support::Message head;
  head.search_address(n).pen_select(1).pen_down().delta(40 * n, 30);
  support::Message tail;
  tail.delta(-10, 5 * n).end_of_plot();
  return file.message(head).message(tail);
}

struct Result {
  std::optional<std::string> stopped;  // the stop line when the run ended
  std::int32_t records = 0;
  std::int32_t plots = 0;
  std::optional<state::Damage> damage;
};

// Runs scan_or_salvage over bytes held in memory and gathers what is left in the context, whether
// the call returned or threw. The counters are read after the catch, so they are filled in for a
// stopped run too.
Result salvage(const Bytes& bytes, bool on, std::int64_t recordLimit = 0) {
  core::Console console;
  state::RunContext ctx(console);
  ctx.options.salvage = on;
  // These settings have to agree with the Framing the file was built with. The checksum is on
  // here, which is why the tests set framing.checksum before adding plots.
  ctx.protocol = state::ProtocolSettings{.syncCount = 1, .syncValue = 2, .eomValue = 3, .checksumOn = true, .xonXoffOrDirect = true};
  ctx.plotFile.open_bytes(bytes);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not compile
  // in a function that returns a Result.
  EXPECT_TRUE(ctx.vectors.create(""));
  ctx.vectors.set_record_limit(recordLimit);
  Result r;
  try {
    scan_or_salvage(ctx);
  } catch (const core::FatalStop& stop) {
    r.stopped = stop.stop_line();
  }
  r.records = ctx.counters.records;
  r.plots = ctx.counters.plots;
  r.damage = ctx.damage;
  if (r.damage) {
    // The damage message is the console's current line when the run returns, so nothing may be
    // printed after it.
    EXPECT_EQ(console.current_line(), r.damage->line);
  }
  return r;
}

TEST(SalvageTest, KeepsThePlotsThatEndedBeforeTheDamage) {
  support::Framing framing;
  framing.checksum = true;
  support::PciFile one(framing);
  add_plot(one, 1);
  support::PciFile two(framing);
  add_plot(add_plot(two, 1), 2);
  support::PciFile three(framing);
  add_plot(add_plot(add_plot(three, 1), 2), 3);
  const Bytes& b2 = two.bytes();
  const Bytes& b3 = three.bytes();
  const auto whole = salvage(b3, false);
  ASSERT_FALSE(whole.stopped);
  // The shorter files give the expected record counts: a salvaged run must hold exactly as many
  // records as a clean run over only the plots it kept.
  const auto recordsOf2 = salvage(b2, false).records;
  const auto recordsOf1 = salvage(one.bytes(), false).records;

  // The offsets rely on the files for one and two plots being prefixes of b3, so b2.size() is
  // where plot 3 starts. Raising the byte at b2.size() + 4 by one spoils the checksum, yet the
  // position named is b2.size() + 1, the byte after the single sync.
  const auto flipped = [&](std::size_t at, std::uint8_t to) {
    Bytes b = b3;
    b[at] = to;
    return b;
  };
  // Without its last three bytes plot 3 never ends, and the position named is the length of the
  // shortened file.
  Bytes cut(b3.begin(), b3.end() - 3);
  const struct {
    const char* name;
    Bytes bytes;
    std::string stop;
    std::int64_t position;
    std::int32_t plots;
    std::int32_t records;
  } cases[] = {
      {"cut inside the last plot", cut, "STOP [RDBUFF]", static_cast<std::int64_t>(cut.size()), 2, recordsOf2},
      {"checksum of plot 3", flipped(b2.size() + 4, static_cast<std::uint8_t>(b3[b2.size() + 4] + 1)), "STOP [RDBUFF]",
       static_cast<std::int64_t>(b2.size()) + 1, 2, recordsOf2},
      {"a character below the bias in plot 2", flipped(one.bytes().size() + 3, 0x10), "STOP [RDBUFF]",
       static_cast<std::int64_t>(one.bytes().size()) + 3, 1, recordsOf1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes without the option must end in the plain stop and record no damage.
    const auto without = salvage(c.bytes, false);
    EXPECT_EQ(without.stopped, c.stop);
    EXPECT_FALSE(without.damage);
    const auto r = salvage(c.bytes, true);
    EXPECT_FALSE(r.stopped);
    // Fatal, since the lines below dereference the optional.
    ASSERT_TRUE(r.damage);
    EXPECT_EQ(r.damage->stopLine, c.stop);
    EXPECT_EQ(r.damage->position, c.position);
    EXPECT_EQ(r.damage->plotsKept, c.plots);
    EXPECT_EQ(r.plots, c.plots);
    EXPECT_EQ(r.records, c.records);
    EXPECT_EQ(r.damage->line, "Plot file damaged at byte " + std::to_string(c.position) + " (" + c.stop +
                                  "): output holds plots 1 to " + std::to_string(c.plots));
  }
}

TEST(SalvageTest, StopsBeforeAnyPlotEndedAndLimitsOfTheRunStillEndIt) {
  support::Framing framing;
  framing.checksum = true;
  support::PciFile file(framing);
  add_plot(add_plot(file, 1), 2);
  const Bytes& b = file.bytes();
  // Cut inside the first plot: nothing whole to keep.
  const auto early = salvage(Bytes(b.begin(), b.begin() + 6), true);
  EXPECT_EQ(early.stopped, "STOP [RDBUFF]");
  EXPECT_FALSE(early.damage);
  // The record limit reached in plot 2 is the run's limit, not damage of the file.
  const auto limited = salvage(b, true, salvage(b, false).records - 2);
  ASSERT_TRUE(limited.stopped);
  EXPECT_FALSE(limited.damage);
}

}  // namespace
}  // namespace decoder
