/*
 * Checks the bytes for 9-pin and 24-pin printers, group by group. A group of rows without dots is
 * just a paper advance; a group with dots sends its column data first and then advances. Whichever
 * way it is printed, a group has to move the paper by its full height, or all that follows would
 * be out of place.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"

namespace {

using support::bytes;
using support::draw;
using support::move;
using support::pen;
using support::PageRun;

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

TEST(CCESC9, EmptyPageIsAdvancesAndAFormFeed) {
  PageRun w(core::OutputFormat::ESCP9MINUS);
  support::one_step_per_dot(w.ctx, 72);
  // No pen is chosen before the draw, so it leaves no dots.
  w.records({move(3, 3), draw(10, 10)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  // 28 rows: four groups of 8, no ESC "U" on ESCP9-.
  std::string want = bytes({0x1B, 'O'});
  // ESC "J" counts in 1/216 inch on 9-pin printers: 8 rows at 72 dpi are 24/216 inch.
  for (int i = 0; i < 4; ++i) want += bytes({0x1B, 'J', 24});
  want += "\x0c";
  EXPECT_EQ(w.output(), want);
  EXPECT_EQ(w.lines(), (std::vector<std::string>{"Processing plot   1", "done  "}));
}

TEST(CCESC24, GroupWithDotsInTheSecondBytePosition) {
  PageRun w(core::OutputFormat::ESCP24);
  support::one_step_per_dot(w.ctx, 180);
  w.records({pen(1), move(0, 5), draw(0, 5)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  // Row 4, column 5: byte 1, bit 1; pin 4 is bit 3 of the first column byte.
  std::string want = bytes({0x1B, 'O', 0x1B, 'U', 1});
  // 16 columns are sent, not the full 28 of the page, because byte 1 is the last with a dot.
  want += bytes({0x0D, 0x1B, '*', 39, 16, 0}) + zeros(8 * 3);
  want += zeros(3) + bytes({0x08, 0, 0}) + zeros(6 * 3);
  want += bytes({0x1B, 'J', 24, 0x1B, 'J', 24, 0x0C});
  EXPECT_EQ(w.output(), want);
}

TEST(CCESC9, ThreePassesAndTwoPhases) {
  PageRun w(core::OutputFormat::ESCP9PLUS);
  support::one_step_per_dot(w.ctx, 240);
  w.records({pen(1), move(0, 0), draw(0, 0)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  // Row 4 is pin 1 of pass 2; column 0 is dot column 4 (even k): phase 1 only.
  const std::string head = bytes({0x0D, 0x1B, '*', 3, 8, 0});
  const std::string blank = head + zeros(8);
  // The three passes interleave: row r is printed in pass r mod 3 by pin r / 3, so the paper moves
  // by one row between them.
  const std::string step = bytes({0x0D, 0x1B, 'J', 1});
  std::string want = bytes({0x1B, 'O', 0x1B, 'U', 1});
  want += blank + blank + step;
  // Row 4 gives pass 1 and pin 1, counted from 0, which is bit 40h. The passes without dots are
  // sent too, since the group as a whole has ink.
  want += head + zeros(4) + bytes({0x40}) + zeros(3) + blank + step;
  want += blank + blank;
  // The two single steps and this 22 add up to the 24 rows of the group; the blank second group
  // advances by 24 at once.
  want += bytes({0x1B, 'J', 22, 0x1B, 'J', 24, 0x0C});
  EXPECT_EQ(w.output(), want);
}

TEST(CCESC9, PaperSizes) {
  struct Case {
    core::OutputFormat format;
    const char* paper;
    std::size_t groups;  // ESC "J" advances of a page of the full paper length
  };
  // Rows: A4 ESCP9- 763 (96 groups of 8), ESCP9 2268 (95 groups of 24), A2 ESCP9 2 * 2460 - 191.
  const Case cases[] = {
      {core::OutputFormat::ESCP9MINUS, "A4", 96},
      {core::OutputFormat::ESCP9, "A4", 95},
      {core::OutputFormat::ESCP9, "A2", 197},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups);
    PageRun w(c.format);
    w.ctx.options.paperSize = c.paper;
    // The move goes far beyond the paper, so the paper size sets the page length, and with nothing
    // drawn each group is one advance.
    w.records({move(100000, 10)});
    ASSERT_EQ(w.page(0, 0, 100000, 10), std::nullopt);
    const auto out = w.output();
    std::size_t n = 0;
    for (std::size_t at = 0; (at = out.find("\x1bJ\x18", at)) != std::string::npos; ++at) ++n;
    EXPECT_EQ(n, c.groups);
  }
}

TEST(CCESC24, WriteErrorStops) {
  PageRun w(core::OutputFormat::ESCP24PLUS);
  ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
  w.records({pen(1), draw(100, 100)});
  EXPECT_EQ(w.page(0, 0, 100, 100), "STOP [CCESC24]");
  EXPECT_EQ(w.lines().back(), "Write error output file");
}

}  // namespace
