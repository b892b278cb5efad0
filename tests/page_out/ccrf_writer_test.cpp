/*
 * Runs small plots through the CCRF page output and checks its byte records, its log lines and its
 * limits on length and width. The tests pick records out by fixed offsets: the line length is at
 * bytes 10 to 13, and a mode record, if the model calls for one, follows at byte 14. A change to
 * the order or size of the header records therefore breaks several tests at once.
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

// Each blank row has its own 4-byte record; neighbouring blank rows are not merged into one.
std::string blank_lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += bytes({0, 0x05, 0, 0x01});
  return s;
}

TEST(CCCCRF, DefaultModelPage) {
  PageRun w(core::OutputFormat::CCRF);
  w.ctx.options.stepsPerInch = 400;
  w.records({pen(1), move(0, 0), draw(0, 0)});
  ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
  // 28 rows of 28 columns; line length 4; the dot in row 4 is one byte 08h.
  const std::string header = bytes({0x02, 0, 0x06, 0x08, 0, 0x0A, 0, 0, 0x08, 0x08, 0, 0x04, 0, 4, 0, 0x01, 0, 1, 0});
  // 4 blank rows, the row with the dot and 23 more blank rows make up the 28.
  const std::string want = header + blank_lines(4) + bytes({0, 0x04, 0, 1, 0x81, 0x08}) + blank_lines(23) +
                           bytes({0, 0x02, 0, 0x03});
  EXPECT_EQ(w.output(), want);
  EXPECT_EQ(w.lines(), (std::vector<std::string>{"Processing plot   1", "done  "}));
}

// A roll of 50 m at most: at 10 dpi that is 19,685 rows (with the 18 rows of margin).
TEST(CCCCRF, APlotLongerThanFiftyMetresIsRefused) {
  // 50 m is 1968.5 inches, or 19,685 whole rows at 10 dpi. 19667 + 18 gives just that and passes;
  // 19668 + 18 is one row too many.
  for (const std::int32_t xmax : {19667, 19668}) {
    SCOPED_TRACE(xmax);
    PageRun w(core::OutputFormat::CCRF);
    w.ctx.options.stepsPerInch = 10;
    w.ctx.options.resolutionX = w.ctx.options.resolutionY = 10;
    w.records({move(0, 0), draw(xmax, 0)});
    const auto stop = w.page(0, 0, xmax, 10);
    if (xmax == 19667) {
      EXPECT_EQ(stop, std::nullopt);
      continue;
    }
    EXPECT_EQ(stop, "STOP [CCCCRF]");
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"Processing plot   1", "Maximum plot length of 50 m exceeded"}));
    // The length is checked before anything is written, so a refused plot leaves not even a
    // header.
    EXPECT_EQ(w.output(), "");
  }
}

TEST(CCCCRF, ModeRecords) {
  struct Case {
    const char* model;
    std::string record;
  };
  const Case cases[] = {
      {"52200 series, quick mode", bytes({0, 0x0C, 0x01})},
      {"52200 series, normal mode", bytes({0, 0x0C, 0x00})},
      {"53400 series, quality mode", bytes({0, 0x0C, 0x02})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    PageRun w(core::OutputFormat::CCRF);
    w.ctx.options.plotterModelName = c.model;
    w.records({move(1, 1)});
    ASSERT_EQ(w.page(0, 0, 10, 10), std::nullopt);
    const auto out = w.output();
    EXPECT_EQ(out.substr(14, 3), c.record);
    // With these models the closing 00 03 comes straight after the last row, without the 00 02 of
    // the default page.
    EXPECT_EQ(out.substr(out.size() - 6), blank_lines(1) + bytes({0, 0x03}));
  }
}

TEST(CCCCRF, WidthLimits) {
  struct Case {
    std::int32_t inches;
    std::vector<std::string> warnings;
    std::string lineLength;
  };
  // The line length is in bytes, rounded up: 30 inches give 12000 + 18 columns, or 1503 bytes
  // (05DFh). 40 inches only bring a warning and keep their full 2003 bytes; 50 inches are cut to
  // 2190.
  const Case cases[] = {
      {30, {}, bytes({0, 0x04, 0x05, 0xDF})},
      {40, {"Maximum plot width exceeded for 36\" plotters"}, bytes({0, 0x04, 0x07, 0xD3})},
      {50,
       {"Maximum plot width exceeded for 36\" plotters", "Maximum plot width exceeded for 44\" plotters"},
       bytes({0, 0x04, 0x08, 0x8E})},  // 17,519 columns
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inches);
    PageRun w(core::OutputFormat::CCRF);
    w.ctx.options.stepsPerInch = 400;
    w.records({pen(1), move(0, 0), draw(0, c.inches * 400)});
    ASSERT_EQ(w.page(0, 0, 10, c.inches * 400), std::nullopt);
    auto lines = w.lines();
    // The range below leaves out the first and last line, so it is valid only with two or more.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end() - 1), c.warnings);
    EXPECT_EQ(w.output().substr(10, 4), c.lineLength);
  }
}

TEST(CCCCRF, WriteErrorStops) {
  PageRun w(core::OutputFormat::CCRF);
  ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
  w.records({pen(1), draw(100, 100)});
  EXPECT_EQ(w.page(0, 0, 100, 100), "STOP [CCCCRF]");
  EXPECT_EQ(w.lines().back(), "Write error output file");
}

}  // namespace
