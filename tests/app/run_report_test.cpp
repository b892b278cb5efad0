
#include <gtest/gtest.h>

#include "app/run_report.h"
#include "state/run_context.h"

namespace app {
namespace {

// console has to be declared before ctx: members are built in declaration order, and ctx is
// constructed from it.
struct Report {
  core::Console console;
  state::RunContext ctx{console};
  Report() {
    ctx.counters.bytesRead = 1234;
    ctx.message.messageCount = 2;
    ctx.counters.plots = 1;
    // This count is not part of kCounts, because in listing mode the report ends before the line
    // that shows it.
    ctx.counters.vectors = 5;
  }
  std::string print() {
    print_run_report(ctx);
    // text() holds the lines that have ended, so without this the last line of the report would be
    // missing.
    console.finish();
    return console.text();
  }
};

// A fresh console stands on an empty row; the report starts with a new, empty line.
const std::string kCounts =
    "\n\n"
    "       1234 bytes read\n"
    "          2 data messages read\n"
    "          1 plot(s) in program\n";

// With 2032 steps to the inch a millimetre is 80 steps: -1016 / 80 = -12.70. The nine columns
// include the sign and the point.
TEST(RunReportTest, MillimetresHaveTwoDecimalsInNineColumns) {
  EXPECT_EQ(millimetres(0, 2032), "     0.00");
  EXPECT_EQ(millimetres(2032, 2032), "    25.40");
  EXPECT_EQ(millimetres(-1016, 2032), "   -12.70");
  EXPECT_EQ(millimetres(406400, 2032), "  5080.00");
}

TEST(RunReportTest, PlotOfOneInchHasTheTwoLineForm) {
  Report r;
  // The order is minimum X, maximum X, minimum Y, maximum Y. Equal raw and drawn extents give the
  // two-line form.
  r.ctx.rawExtents = {0, 2032, 0, 2032};
  r.ctx.drawnExtents = {0, 2032, 0, 2032};
  r.ctx.counters.pensUsed[1] = true;
  r.ctx.counters.pensUsed[2] = true;
  r.ctx.counters.pensUsed[12] = true;
  EXPECT_EQ(r.print(), kCounts +
                           "          5 resulting vectors\n"
                           "\n"
                           "Min. X      0.00 mm  Y      0.00 mm\n"
                           "Max. X     25.40 mm  Y     25.40 mm\n"
                           "Pens used:   1  2 12\n");
}

TEST(RunReportTest, RotatedPlotHasTheFourLineFormAfterTheRotationLine) {
  Report r;
  r.ctx.options.rotationGiven = true;
  r.ctx.options.extraRotation = 90;
  r.ctx.rawExtents = {0, 2032, 0, 2032};
  // Drawn Y runs from -2032 to 0 while raw Y runs from 0 to 2032, so both sets are printed: raw as
  // "Code", drawn as "Plot".
  r.ctx.drawnExtents = {0, 2032, -2032, 0};
  EXPECT_EQ(r.print(), kCounts +
                           "          5 resulting vectors\n"
                           "\n"
                           " 90 degrees extra rotation\n"
                           "Code:  Min. X      0.00 mm  Y      0.00 mm\n"
                           "       Max. X     25.40 mm  Y     25.40 mm\n"
                           "Plot:  Min. X      0.00 mm  Y    -25.40 mm\n"
                           "       Max. X     25.40 mm  Y      0.00 mm\n"
                           "Pens used: (none)\n");
}

TEST(RunReportTest, MirrorLineNamesTheAxes) {
  struct Case {
    bool x, y;
    const char* line;
  } cases[] = {{false, true, "Extra Y mirroring"}, {true, false, "Extra X mirroring"}, {true, true, "Extra XY mirroring"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Report r;
    r.ctx.options.mirrorGiven = true;
    r.ctx.options.mirrorX = c.x;
    r.ctx.options.mirrorY = c.y;
    const auto text = r.print();
    EXPECT_NE(text.find(std::string("\n\n") + c.line + "\nMin. X "), std::string::npos) << text;
  }
}

// A drawing that reaches below the origin is not reported as starting at 0.00 mm: either
// minimum alone differing is enough for the four-line form.
TEST(RunReportTest, AChangedMinimumGivesTheFourLineForm) {
  const struct {
    record::Extents drawn;
    const char* plotMin;
  } cases[] = {
      {{-4724, 100, 0, 100}, "Plot:  Min. X    -59.05 mm  Y      0.00 mm"},
      {{0, 100, -2953, 100}, "Plot:  Min. X      0.00 mm  Y    -36.91 mm"},
  };
  for (const auto& c : cases) {
    Report r;
    r.ctx.rawExtents = {0, 100, 0, 100};
    r.ctx.drawnExtents = c.drawn;
    const auto text = r.print();
    EXPECT_NE(text.find("\nCode:  Min. X      0.00 mm  Y      0.00 mm\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("\n") + c.plotMin + "\n"), std::string::npos) << text;
  }
}

TEST(RunReportTest, APlotLeftOpenAtTheEndOfTheFileIsReported) {
  for (const bool listing : {false, true}) {
    Report r;
    r.ctx.options.listOnly = listing;
    r.ctx.counters.plotOpen = true;
    const auto text = r.print();
    // The warning is 50 characters long with its line end. Just the start is compared, because
    // outside listing mode the report goes on after it.
    EXPECT_EQ(text.substr(0, kCounts.size() + 50), kCounts + "Plot file ends inside a plot, without END OF PLOT\n")
        << text;
  }
}

TEST(RunReportTest, ListingModeEndsAfterThePlotCount) {
  Report r;
  r.ctx.options.listOnly = true;
  EXPECT_EQ(r.print(), kCounts);
}

}  // namespace
}  // namespace app
