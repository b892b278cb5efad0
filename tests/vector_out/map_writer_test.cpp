/*
 * Checks the MAP writer's output as whole lists of lines, from the opening M37 to the closing M2.
 * Each case sets the map of pen 0, the scale and the records on a fresh fixture before its run;
 * further tests cover a drawing whose lower left corner is not the origin, and the stops on write
 * and read errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/run_context.h"
#include "tests/vector_out/writer_fixture.h"

namespace {

using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::WriterRun;

// The last line gets its CR LF too, so a missing final line end fails the comparison.
std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

TEST(CCMAP, WritesOneCommandPerLine) {
  struct Case {
    const char* name;
    int mapOfPen0;
    float scale;
    std::vector<support::Rec> records;
    std::vector<std::string> want;
  };
  // One step is 1.25 output units, so 800 becomes 1000, or 500 at scale 0.5. D2 goes with moves
  // and D1 with draws. In the two-plot case the markers 2 and 999 each write M0 and a new origin
  // move, while marker 1 writes nothing.
  const Case cases[] = {
      {"worked example", 1, 1.0f, {pen(1), move(800, 0), draw(800, 800)},
       {"M37", "X0Y0D2", "P1", "X1000Y0D2", "X1000Y1000D1", "M2"}},
      {"pen 7 is pen 4", 1, 1.0f, {pen(7), draw(8, 8)}, {"M37", "X0Y0D2", "P4", "X10Y10D1", "M2"}},
      {"pen mapped to 0 draws nothing", 0, 1.0f, {pen(0), draw(8, 8), move(16, 0), pen(2), draw(8, 0)},
       {"M37", "X0Y0D2", "P2", "X10Y0D1", "M2"}},
      {"records before any pen selection are written", 1, 1.0f, {draw(80, 0)}, {"M37", "X0Y0D2", "X100Y0D1", "M2"}},
      {"two plots", 1, 1.0f, {marker(1), draw(80, 0), marker(2), draw(0, 80), marker(999)},
       {"M37", "X0Y0D2", "X100Y0D1", "M0", "X0Y0D2", "X0Y100D1", "M0", "X0Y0D2", "M2"}},
      {"/SCALE=0.5 halves every coordinate", 1, 0.5f, {pen(1), move(800, 0), draw(800, 800)},
       {"M37", "X0Y0D2", "P1", "X500Y0D2", "X500Y500D1", "M2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    w.ctx.options.penMap[0] = c.mapOfPen0;
    w.ctx.options.scaleX = w.ctx.options.scaleY = c.scale;
    w.extents(0, 0, 800, 800).records(c.records);
    ASSERT_EQ(w.run_device(core::OutputFormat::MAP), std::nullopt);
    EXPECT_EQ(w.output(), crlf_lines(c.want));
  }
}

TEST(CCMAP, OriginMoveFromTheLowerLeftCorner) {
  WriterRun w;
  w.extents(-800, 400, 800, 800).records({draw(0, 800)});
  ASSERT_EQ(w.run_device(core::OutputFormat::MAP), std::nullopt);
  // The origin move is the negated corner: 800 * 1.25 = 1000 and -400 * 1.25 = -500. Later points
  // are shifted by it, so y = 800 gives 1000 - 500 = 500.
  EXPECT_EQ(w.output(), crlf_lines({"M37", "X1000Y-500D2", "X1000Y500D1", "M2"}));
}

TEST(CCMAP, WriteAndReadErrorsStopTheRun) {
  {
    WriterRun w;
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    w.extents(0, 0, 100, 100).records({draw(100, 100)});
    EXPECT_EQ(w.run_device(core::OutputFormat::MAP), "STOP [CCMAP]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
  {
    WriterRun w;
    w.extents(0, 0, 100, 100).records({draw(100, 100)});
    EXPECT_EQ(w.run_device(core::OutputFormat::MAP, 1), "STOP [CCMAP]");
    EXPECT_EQ(w.lines().back(), "Read error temporary data file");
  }
}

}  // namespace
