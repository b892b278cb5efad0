/*
 * Checks the PostScript text of single pages, without the header and trailer the full pass would
 * add. Each page case writes its records, calls page() with fixed extents and compares the
 * complete output, so the order of moves, strokes and colour lines counts as much as the numbers.
 * The number formatting and the stops on failed writes and reads are tested apart from these.
 */
#include <gtest/gtest.h>

#include <string>

#include "page_out/postscript_writer.h"
#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"

namespace {

using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::PageRun;

// The 1000 steps across fill 555 points, a scale of 0.555, so (1000, 500) lands at 20 + 555 = 575
// and 25 + 277.5 = 302.5. The corner appears twice: the page opens with a move to the origin, and
// the first record then writes its own.
const char* const kFirstPage =
    "%%Page: 1 1\r\n"
    "20.000 25.000 m\r\n"
    "20.000 25.000 m\r\n"
    "575.000 302.500 l\r\n"
    "s\r\n"
    "showpage\r\n";

TEST(CCPS, PageBodies) {
  struct Case {
    const char* name;
    std::vector<support::Rec> records;
    std::string want;
  };
  // In PostScript a stroke clears the current path and its point, so a draw after a pen change
  // needs a fresh move to the last position. After marker 2 that move goes to the origin instead.
  // Marker 0 writes its empty line without a stroke, leaving the path to be stroked at the end of
  // the page. A pen change with nothing drawn yet writes no "s".
  const Case cases[] = {
      {"move and draw", {move(0, 0), draw(1000, 500)}, kFirstPage},
      {"a first draw starts at the origin image", {draw(1000, 500)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n20.000 25.000 m\r\n575.000 302.500 l\r\ns\r\nshowpage\r\n"},
      {"pen change strokes and moves back to the last point",
       {move(0, 0), draw(1000, 0), pen(2), draw(1000, 500)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n20.000 25.000 m\r\n575.000 25.000 l\r\ns\r\n1.0 0.0 0.0 srgb\r\n"
       "575.000 25.000 m\r\n575.000 302.500 l\r\ns\r\nshowpage\r\n"},
      {"pen 12 takes the colour of pen 8", {pen(12), move(0, 0), draw(1000, 500)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n0.5 0.5 0.5 srgb\r\n20.000 25.000 m\r\n575.000 302.500 l\r\ns\r\n"
       "showpage\r\n"},
      {"two moves, no stroke", {move(500, 0), move(1000, 500), draw(0, 0)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n297.500 25.000 m\r\n575.000 302.500 m\r\n20.000 25.000 l\r\ns\r\n"
       "showpage\r\n"},
      {"markers: 1001 nothing, others stroke and return", {draw(1000, 500), marker(1), marker(2), draw(0, 500)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n20.000 25.000 m\r\n575.000 302.500 l\r\ns\r\n20.000 25.000 m\r\n"
       "20.000 302.500 l\r\ns\r\nshowpage\r\n"},
      {"address 0 is an empty line", {draw(1000, 500), marker(0)},
       "%%Page: 1 1\r\n20.000 25.000 m\r\n20.000 25.000 m\r\n575.000 302.500 l\r\n\r\ns\r\nshowpage\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageRun w(core::OutputFormat::PS);
    w.records(c.records);
    ASSERT_EQ(w.page(0, 0, 1000, 500), std::nullopt);
    EXPECT_EQ(w.output(), c.want);
  }
}

TEST(CCPS, OutputPenNineWritesAnEmptyLineAndEpsHasNoPageLines) {
  PageRun w(core::OutputFormat::EPS);
  // Pen 1 is mapped to output pen 9, and an empty line stands where the colour line would be.
  w.ctx.options.penMap[1] = 9;
  w.records({pen(1), move(0, 0), draw(1000, 500)});
  ASSERT_EQ(w.page(0, 0, 1000, 500), std::nullopt);
  EXPECT_EQ(w.output(), "20.000 25.000 m\r\n\r\n20.000 25.000 m\r\n575.000 302.500 l\r\ns\r\n");
}

TEST(F93STR, ThreeDecimalsWithoutBlanks) {
  struct Case {
    float v;
    const char* want;
  };
  // The nearest float to 99999.999 is 100000, which explains that result. Large values grow as
  // wide as they need, and values below 1 keep their leading zero.
  const Case cases[] = {{20.0f, "20.000"}, {575.0f, "575.000"}, {317.125f, "317.125"}, {0.5f, "0.500"},
                        {-4.5f, "-4.500"}, {99999.999f, "100000.000"}, {1.0e9f, "1000000000.000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(page_out::F93STR(c.v), c.want);
  }
}

TEST(CCPS, WriteAndReadErrors) {
  {
    PageRun w(core::OutputFormat::PS);
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    w.records({draw(1000, 500)});
    // The stop names CCPS because the page body itself failed to write; no header was written
    // before it.
    EXPECT_EQ(w.page(0, 0, 1000, 500), "STOP [CCPS]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
  {
    PageRun w(core::OutputFormat::PS);
    w.records({draw(1000, 500)});
    // The window asks for records 1 to 3 while only one was written, so the page runs into the end
    // of the vector file.
    EXPECT_EQ(w.page({.page = 1, .ymax = 500, .xmax = 1000, .lastRecord = 3, .firstRecord = 1}), "STOP [CCPS]");
    EXPECT_EQ(w.lines().back(), "Read error temporary data file");
  }
}

}  // namespace
