/*
 * Runs the HP-GL/2 writer on short record lists and compares the complete command stream, then
 * checks the stop text and last console line for a failed write and a failed read. Options,
 * extents and records have to be in place before the device run.
 */
#include <gtest/gtest.h>

#include <string>

#include "state/run_context.h"
#include "tests/vector_out/writer_fixture.h"

namespace {

using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::WriterRun;

TEST(CCHPG2, StreamWithoutSeparators) {
  struct Case {
    const char* name;
    float scaleX, scaleY;
    std::vector<support::Rec> records;
    const char* want;
  };
  // Two steps make one unit, measured from the lower left corner: x = 16100 gives (16100 - 100) /
  // 2 = 8000. The first PU is the plot origin in these units, (-50, 100), and it is repeated after
  // each PG.
  const Case cases[] = {
      {"plot size, origin move, pen 0 as SP1", 1.0f, 1.0f, {pen(0), move(100, -200), draw(16100, 8800)},
       "PS8000,4500PU-50,100SP1PU0,0PD8000,4500;"},
      {"/SCALE=2;1 doubles W and X only", 2.0f, 1.0f, {move(100, -200), draw(16100, 8800)},
       "PS16000,4500PU-100,100PU0,0PD16000,4500;"},
      {"two plots", 1.0f, 1.0f, {marker(1), draw(300, 0), marker(2), draw(100, 0), marker(999)},
       "PS8000,4500PU-50,100PD100,100PG;PU-50,100PD0,100PG;PU-50,100;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    w.ctx.options.scaleX = c.scaleX;
    w.ctx.options.scaleY = c.scaleY;
    w.extents(100, -200, 16100, 8800).records(c.records);
    ASSERT_EQ(w.run_device(core::OutputFormat::HPGL2), std::nullopt);
    EXPECT_EQ(w.output(), c.want);
  }
}

TEST(CCHPG2, WriteAndReadErrorsStopWithTheShortName) {
  {
    WriterRun w;
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    w.extents(0, 0, 100, 100).records({draw(100, 100)});
    // The stop text says CCHP2, not the CCHPG2 of the suite name.
    EXPECT_EQ(w.run_device(core::OutputFormat::HPGL2), "STOP [CCHP2]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
  {
    WriterRun w;
    w.extents(0, 0, 100, 100).records({draw(100, 100)});
    EXPECT_EQ(w.run_device(core::OutputFormat::HPGL2, 1), "STOP [CCHP2]");
    EXPECT_EQ(w.lines().back(), "Read error temporary data file");
  }
}

}  // namespace
