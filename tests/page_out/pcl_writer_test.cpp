/*
 * Plays records through the PCL devices, one page at a time and without the document pass around
 * it, and checks the raster output. Small pages are compared byte for byte with the expected
 * escape sequences; large ones go through decode_pcl and are compared as bitmaps. scribble and
 * run_page give two formats the same drawing, so the uncompressed rows serve as the reference for
 * the compressed ones. Records must be written before page() is called with four extents, because
 * it takes the last record number from the fixture's count.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"

namespace {

using support::draw;
using support::esc;
using support::move;
using support::pen;
using support::PageRun;

// A drawing with every pen width, long and short lines, and lines outside the paper.
std::vector<support::Rec> scribble(unsigned seed) {
  // The standard fixes the sequence of mt19937, so a seed gives the same drawing on every
  // platform.
  std::mt19937 random(seed);
  std::vector<support::Rec> recs;
  for (int i = 0; i < 300; ++i) {
    if (i % 25 == 0) recs.push_back(pen(static_cast<int>(random() % 10)));
    // x runs from -1000 to 20999 and y from -1000 to 14999. The remainder is made signed before
    // 1000 is taken off; in unsigned arithmetic a small value would wrap round.
    const auto x = static_cast<std::int32_t>(random() % 22000) - 1000;
    const auto y = static_cast<std::int32_t>(random() % 16000) - 1000;
    recs.push_back(i % 7 == 0 ? move(x, y) : draw(x, y));
  }
  // Rows full of dots, where run lengths beat the delta row.
  recs.insert(recs.end(), {pen(8), move(5000, -1000), draw(5000, 15000), move(5100, 15000), draw(5100, -1000)});
  return recs;
}

std::string run_page(core::OutputFormat format, const std::vector<support::Rec>& recs) {
  PageRun w(format);
  w.ctx.options.penDotWidth = {1, 1, 2, 3, 4, 5, 6, 7, 9};
  w.records(recs);
  // The window covers the range scribble draws in. EXPECT is used because ASSERT returns without a
  // value and cannot stand in a function that returns a string.
  EXPECT_EQ(w.page(-1000, -1000, 21000, 15000), std::nullopt);
  return w.output();
}

TEST(CCPCL, BlankPage) {
  PageRun w(core::OutputFormat::PCL4);
  support::one_step_per_dot(w.ctx, 300);
  w.records({move(5, 5), draw(10, 10)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  std::string want = esc("E") + esc("*t300R") + esc("*r28T") + esc("*r2330S") + esc("*r0A");
  // One "*b1Y" for each of the 28 rows announced by "*r28T". No pen record comes before the draw,
  // and the page stays blank.
  for (int i = 0; i < 28; ++i) want += esc("*b1Y");
  // The form feed is a literal of its own: written as "\x0cE", the E would be read as another hex
  // digit.
  want += esc("*rB") + "\x0c" + esc("E");
  EXPECT_EQ(w.output(), want);
  EXPECT_EQ(w.lines(), (std::vector<std::string>{"Processing plot   1", "done  "}));
}

TEST(CCPCL, RowsAsTheyAreAndCompressed) {
  // One dot at column 0 of rows 4 to 6: three identical rows.
  const std::vector<support::Rec> recs{pen(1), move(0, 0), draw(2, 0)};
  {
    PageRun w(core::OutputFormat::PCL4);
    support::one_step_per_dot(w.ctx, 300);
    w.records(recs);
    ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
    // One byte of data per row. The highest bit is the leftmost dot, so 0x08 is dot 4 counted from
    // 0.
    const std::string rows = esc("*b1W") + "\x08";
    EXPECT_NE(w.output().find(esc("*b1Y") + rows + rows + rows + esc("*b1Y")), std::string::npos);
  }
  {
    PageRun w(core::OutputFormat::PCL5);
    support::one_step_per_dot(w.ctx, 300);
    w.records(recs);
    ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
    // Method 3 once announced, then the same rows cost nothing.
    const std::string first = esc("*b3m2W") + std::string("\x00\x08", 2);
    EXPECT_NE(w.output().find(esc("*b1Y") + first + esc("*b0W") + esc("*b0W") + esc("*b1Y")), std::string::npos);
  }
}

TEST(CCPCL, Pcl4AndPcl5DecodeToTheSameBitmap) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE(seed);
    const auto recs = scribble(seed);
    const auto plain = support::decode_pcl(run_page(core::OutputFormat::PCL4, recs));
    const auto packed = support::decode_pcl(run_page(core::OutputFormat::PCL5, recs));
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(packed.size(), 1u);
    EXPECT_EQ(plain[0].announcements, 0);
    // More than one announcement shows that the device changed method within the page, so the
    // comparison covers more than the delta rows.
    EXPECT_GT(packed[0].announcements, 1);
    EXPECT_EQ(plain[0].width, 2330);
    EXPECT_EQ(plain[0].rows.size(), 3100u);
    // Without some ink, two blank pages would also compare equal.
    EXPECT_GT(plain[0].ink(), 5000u);
    // decode_pcl drops zero bytes at the end of a row, so the formats may differ in how they pad
    // rows but not in their dots.
    EXPECT_EQ(plain[0].rows, packed[0].rows);
  }
}

TEST(CCPCL, VariantsAndA3) {
  struct Case {
    core::OutputFormat format;
    const char* paper;
    const char* head;
  };
  const Case cases[] = {
      {core::OutputFormat::PCL, "A4", "\x1b" "E\x1b*t150R\x1b*r1600T\x1b*r1165S"},
      {core::OutputFormat::PCL, "A3", "\x1b" "E\x1b*t150R\x1b*r2262T\x1b*r1647S"},
      {core::OutputFormat::PCL5PLUS, "A4", "\x1b" "E\x1b*t600R\x1b*r6520T\x1b*r4660S"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    PageRun w(c.format);
    w.ctx.options.paperSize = c.paper;
    w.records({pen(1), draw(20000, 1000)});
    ASSERT_EQ(w.page(0, 0, 20000, 1000), std::nullopt);
    EXPECT_TRUE(w.output().starts_with(c.head));
    // decode_pcl throws on any sequence it does not know, so this checks the form of the whole
    // page and not just its head.
    const auto pages = support::decode_pcl(w.output());
    ASSERT_EQ(pages.size(), 1u);
  }
}

TEST(CCPCL, WriteErrorStops) {
  PageRun w(core::OutputFormat::PCL5);
  ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
  w.records({pen(1), draw(100, 100)});
  EXPECT_EQ(w.page(0, 0, 100, 100), "STOP [CCPCL]");
  EXPECT_EQ(w.lines().back(), "Write error output file");
}

TEST(CCPCL, APlotFarLargerThanThePaperStaysInsideThePage) {
  PageRun w(core::OutputFormat::PCL5);
  support::one_step_per_dot(w.ctx, 300);
  // The extents span 4,000,000,000 steps, more than a signed 32-bit integer holds, so widths and
  // scaled positions cannot be worked out in that type. The page must still have its 3100 rows.
  w.records({pen(8), move(-2000000000, -2000000000), draw(2000000000, 2000000000), draw(0, 2000000000)});
  ASSERT_EQ(w.page(-2000000000, -2000000000, 2000000000, 2000000000), std::nullopt);
  const auto pages = support::decode_pcl(w.output());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rows.size(), 3100u);
}

}  // namespace
