/*
 * Feeds small sets of plot records to a page run and compares the printer bytes, the stop text and
 * the log lines with fixed values. The records are set before page(), which returns nothing on
 * success and the stop text on failure; output() and lines() are read after it.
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

TEST(CCBJ30, PassWithDotsUpToBytePositionTwo) {
  PageRun w(core::OutputFormat::BJ300);
  support::one_step_per_dot(w.ctx, 180);
  w.records({pen(1), move(0, 12), draw(0, 12)});
  ASSERT_EQ(w.page(0, 0, 10, 20), std::nullopt);
  // Row 4, column 12: byte 2, bit 0; pass row 4 is bit 3 of the first column byte.
  std::string columns(72, '\0');
  // Column 12 plus the margin of 4 is column 16, at 3 bytes a column. Only 24 columns are sent, up
  // to the end of the last byte position with a dot.
  columns[16 * 3] = 0x08;
  const std::string want = bytes({0x1B, 'O', 0x0D, 0x1C, 'C', 'B', 0, 0, 24, 0}) + columns +
                           bytes({0x0D, 0x1C, 'C', 'J', 0, 24, 0x0D, 0x1C, 'C', 'J', 0, 24, 0x0C});
  EXPECT_EQ(w.output(), want);
  EXPECT_EQ(w.lines(), (std::vector<std::string>{"Processing plot   1", "done  "}));
}

TEST(CCBJ30, FineModeStartsUnidirectional) {
  PageRun w(core::OutputFormat::BJ300PLUS);
  support::one_step_per_dot(w.ctx, 360);
  w.records({move(1, 1)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  // 28 rows: one blank pass of 48.
  EXPECT_EQ(w.output(), bytes({0x1B, 'U', 1, 0x1B, 'O', 0x0D, 0x0D, 0x1C, 'C', 'J', 4, 48, 0x0C}));
}

TEST(CCBJ30, WriteErrorStops) {
  PageRun w(core::OutputFormat::BJ300);
  // /dev/full opens normally but fails writes for lack of space, so the error arises while the
  // page is written.
  ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
  w.records({pen(1), draw(100, 100)});
  EXPECT_EQ(w.page(0, 0, 100, 100), "STOP [CCBJ30]");
  EXPECT_EQ(w.lines().back(), "Write error output file");
}

}  // namespace
