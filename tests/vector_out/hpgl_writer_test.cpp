#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "state/run_context.h"
#include "tests/support/external_tools.h"
#include "tests/support/temp_dir.h"
#include "tests/vector_out/writer_fixture.h"

namespace {

using support::draw;
using support::move;
using support::pen;
using support::WriterRun;

TEST(CCHPGL, A4HeaderStartPointAndCommandsOnePerLine) {
  WriterRun w;
  w.extents(0, 0, 16000, 9000).records({pen(1), move(0, 0), draw(16000, 9000)});
  EXPECT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
  EXPECT_EQ(w.output(), "INIP-4780,-2480,4780,2480\nPU-4780,-2480\nSP1\nPU-4780,-2480\nPD3220,2020;\n");
  EXPECT_EQ(w.lines(), std::vector<std::string>{"Format A4 horizontal"});
}

TEST(CCHPGL, ChoosesTheFirstSheetThatHoldsTheDrawing) {
  struct Case {
    std::int32_t width, height;  // HP-GL units; the extents are twice that in steps
    const char* label;
    const char* header;
    bool clippedInY;
  };
  const Case cases[] = {
      {8000, 4500, "Format A4 horizontal", "INIP-4780,-2480,4780,2480\n", false},
      {9000, 7000, "Format A4 vertical", "INIP-4220,-2960,4220,2960\n", false},
      {10601, 6000, "Format A3 vertical", "INIP-6680,-4700,6680,4700\n", false},
      {20000, 14000, "Format A2 horizontal", "INIP-10640,-6680,10460,6680\n", false},
      {30000, 20000, "Format A1 horizontal", "INIP-15580,-10160,15580,10160\n", false},
      {31000, 22000, "Format A1 vertical", "INIP-15100,-10640,15100,10640\n", false},
      {45320, 30000, "Format A0 vertical", "INIP-22060,-15580,22060,15580\n", false},
      {45320, 40000, "Format A0 vertical", "INIP-22060,-15580,22060,15580\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriterRun w;
    w.extents(0, 0, 2 * c.width, 2 * c.height);
    ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
    std::vector<std::string> want{c.label};
    if (c.clippedInY) want.push_back("Plot will be clipped in Y");
    EXPECT_EQ(w.lines(), want);
    EXPECT_EQ(w.output().substr(0, std::string(c.header).size()), c.header);
  }
}

TEST(CCHPGL, PenSelectionWritesTheMappedPen) {
  struct Case {
    const char* name;
    int plotPen;
    int mapOfPen0;
    const char* want;
  };
  const Case cases[] = {
      {"pen 12 limited to 8", 12, 1, "\nSP8;\n"},
      {"pen 0 default map", 0, 1, "\nSP1;\n"},
      {"pen 0 with /PENS=0", 0, 0, "\nSP0;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    w.ctx.options.penMap[0] = c.mapOfPen0;
    w.extents(0, 0, 100, 100).records({pen(c.plotPen)});
    ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
    const std::string out = w.output();
    const std::string want = c.want;
    ASSERT_GE(out.size(), want.size());
    EXPECT_EQ(out.substr(out.size() - want.size()), want);
  }
}

TEST(CCHPGL, PlotBreaksPageAndReturnToTheStartPoint) {
  WriterRun w;
  w.extents(0, 0, 16000, 9000)
      .records({support::marker(1), draw(200, 0), support::marker(2), draw(0, 200), support::marker(999)});
  ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
  EXPECT_EQ(w.output(),
            "INIP-4780,-2480,4780,2480\nPU-4780,-2480"
            "\nPD-4680,-2480"
            "\nPG;\nPU-4780,-2480"
            "\nPD-4780,-2380"
            "\nPG;\nPU-4780,-2480;\n");
}

TEST(CCHPGL, ScaleDoublesTheDistanceOfEveryPointFromTheLowerLeftCorner) {
  // The plot origin lies 1000 steps right of the drawing's left edge: 500 units, 1000 at /SCALE=2.
  WriterRun w;
  w.ctx.options.scaleX = 2.0f;
  w.ctx.options.scaleY = 2.0f;
  w.extents(-1000, 0, 3000, 1000).records({draw(0, 0), draw(3000, 1000)});
  ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
  EXPECT_EQ(w.output(), "INIP-4780,-2480,4780,2480\nPU-3780,-2480\nPD-3780,-2480\nPD-780,-1480;\n");
}

TEST(CCHPGL, LongDrawingGoesInFramesClippedToEachFrame) {
  // W = 50000 units: two frames of 47568. Every point lies on y = -15580 after the frame shift,
  // so all clipping is along X.
  WriterRun w;
  w.extents(0, 0, 100000, 1200)
      .records({move(4000, 1200), draw(8000, 1200), move(96000, 1200), draw(100000, 1200)});
  ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
  EXPECT_EQ(w.lines(), std::vector<std::string>{"36in. long axis,2 frames"});
  EXPECT_EQ(w.output(),
            "INIP-71952,-15580,23184,15580\nPU-71952,-15580"
            // frame 1, x 2432 to 50000
            "\nPU-68920,-15580\nPU-68920,-15580\nPD-67352,-15580\nPU-23352,-15580\nPD-21352,-15580"
            "\nFR"
            // frame 2, x -45136 to 2432
            "\nPU-69352,-15580\nPD-68920,-15580"
            ";\n");
}

TEST(CCHPGL, ARecordOfNoKnownKindIsPassedOverOnASheetAndASegmentInFrames) {
  // Code 0 is no record the decoder writes. On a sheet nothing of it is written; in frames it
  // is a segment like any record that is neither a pen selection nor a marker: in frame 1 the
  // draw after it comes in from outside, pen up at the edge; in frame 2 it comes in itself.
  const support::Rec stray{2000, 1200, 0};
  struct Case {
    const char* name;
    std::int32_t width;
    std::string want;
  };
  const Case cases[] = {
      {"sheet", 16000, "INIP-4780,-2480,4780,2480\nPU-4780,-2480\nPU220,-1880\nPD1220,-1880;\n"},
      {"frames", 100000,
       "INIP-71952,-15580,23184,15580\nPU-71952,-15580"
       "\nPU-66352,-15580\nPU-68920,-15580\nPD-65352,-15580"
       "\nFR"
       "\nPU-68920,-15580\nPU-68920,-15580\nPD-68920,-15580;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriterRun w;
    w.extents(0, 0, c.width, 1200).records({move(10000, 1200), stray, draw(12000, 1200)});
    ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
    EXPECT_EQ(w.output(), c.want);
  }
}

// 100 frames are about 119 m of roll; a drawing that needs more is refused before any
// byte of it is written.
TEST(CCHPGL, AtMostAHundredFrames) {
  const struct {
    std::int32_t steps;  // width in steps, twice the HP-GL units
    const char* frames;
    bool refused;
  } cases[] = {{2 * (47568 * 99 + 47567), "36in. long axis,100 frames", false},
               {2 * 47568 * 100, "36in. long axis,101 frames", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    WriterRun w;
    w.extents(0, 0, c.steps, 1200).records({move(0, 0), draw(c.steps, 1200)});
    const auto stop = w.run_device(core::OutputFormat::HPGL);
    if (c.refused) {
      EXPECT_EQ(stop, "STOP [CCHPGL]");
      EXPECT_EQ(w.lines(), (std::vector<std::string>{c.frames, "Plot longer than 100 frames"}));
      EXPECT_EQ(w.output(), "");
    } else {
      EXPECT_EQ(stop, std::nullopt);
      EXPECT_EQ(w.lines(), std::vector<std::string>{c.frames});
    }
  }
}

TEST(CCHPGL, WriteErrorStopsTheRun) {
  WriterRun w;
  ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
  w.extents(0, 0, 100, 100).records({draw(100, 100)});
  EXPECT_EQ(w.run_device(core::OutputFormat::HPGL), "STOP [CCHPGL]");
  EXPECT_EQ(w.lines().back(), "Write error output file");
}

TEST(CCHPGL, UnreadableRecordStopsTheRun) {
  WriterRun w;
  w.extents(0, 0, 100, 100).records({draw(100, 100)});
  EXPECT_EQ(w.run_device(core::OutputFormat::HPGL, 1), "STOP [CCHPGL]");
  EXPECT_EQ(w.lines().back(), "Read error temporary data file");
}

// hp2xx, an HP-GL reader of its own, must read every command of the output without complaint
// and find the drawing where the writer put it: 8000 x 4500 units from the A4 corner P1.
TEST(CCHPGL, Hp2xxDrawsTheOutput) {
  REQUIRE_TOOL("hp2xx");
  WriterRun w;
  w.extents(0, 0, 16000, 9000)
      .records({pen(1), move(0, 0), draw(16000, 0), draw(16000, 9000), pen(2), draw(0, 9000), draw(0, 0),
                support::marker(999)});
  ASSERT_EQ(w.run_device(core::OutputFormat::HPGL), std::nullopt);
  const auto log = w.dir / "hp2xx.log";
  const std::string command =
      "cd '" + w.dir.path().string() + "' && hp2xx -t -m eps -f out.eps out > '" + log.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << support::read_file(log);
  const std::string report = support::read_file(log);
  for (const char* want : {"HPGL command(s) ignored: 0", "Unexpected event(s):  0", "Pens used: 1 2",
                           "Width  x  height: 200.00 x 112.50 mm",
                           "Coordinate range: (-4780, -2480) ... (3220, 2020)"}) {
    SCOPED_TRACE(want);
    EXPECT_NE(report.find(want), std::string::npos) << report;
  }
}

}  // namespace
