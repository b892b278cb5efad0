// The report a /BATCH child leaves for its parent: what a run's state becomes, and the text
// form read back whole or not at all.
#include <gtest/gtest.h>

#include "app/file_report.h"
#include "core/console.h"
#include "state/run_context.h"

namespace app {
namespace {

FileReport sample_report() {
  FileReport r;
  r.converted = false;
  r.stop = "RDBUFF";
  r.message = "Checksum error \\ with a backslash";
  r.errorLines = {"", "Checksum error \\ with a backslash", "line\nbreak", "Data message 2"};
  r.bytesRead = 4'000'000'000u;
  r.messages = 7;
  r.plots = 2;
  r.vectors = 103;
  r.extents = {-37.5, 0, 162.5, 140};
  r.codeExtents = {0, 0, 162.5, 140.25};
  r.pensUsed = {1, 4, 16};
  r.syncCount = 2;
  r.syncValue = 22;
  r.eomValue = 13;
  r.checksum = true;
  r.xonXoff = false;
  r.linkSource = "auto";
  r.outputs = {"out/m.svg", "out/m.2.svg", "out/a=b\\c\nd.svg"};
  r.linkKnown = false;
  return r;
}

TEST(FileReportTest, TextReadsBackToTheSameReport) {
  const auto r = sample_report();
  EXPECT_EQ(decode_report(encode_report(r)), r);
  FileReport empty;
  empty.converted = true;
  EXPECT_EQ(decode_report(encode_report(empty)), empty);
  FileReport partial = empty;
  partial.damageByte = 4'000'000'001u;
  partial.damageStop = "STOP [RDBUFF]";
  EXPECT_EQ(decode_report(encode_report(partial)), partial);
}

// A child killed while writing leaves part of the text: no prefix of it is a report.
TEST(FileReportTest, PartOfTheTextIsNoReport) {
  const auto text = encode_report(sample_report());
  for (std::size_t n = 0; n < text.size(); ++n) EXPECT_FALSE(decode_report(text.substr(0, n))) << n;
  EXPECT_FALSE(decode_report(text + "plots=3\n"));
  for (const char* bad : {"converted=2\nend\n", "plots=-1\nend\n", "plots=1x\nend\n", "extents=1 2 3\nend\n", "extents=0 0 0 1e13\nend\n",
                          "pens=1 a\nend\n", "link_source=guess\nend\n", "damage_byte=-1\nend\n", "colour=red\nend\n", "no equals sign\nend\n"}) {
    EXPECT_FALSE(decode_report(bad)) << bad;
  }
}

TEST(FileReportTest, RunStateBecomesTheReport) {
  core::Console console;
  state::RunContext ctx(console);
  ctx.counters.bytesRead = 610;
  ctx.message.messageCount = 5;
  ctx.counters.plots = 1;
  ctx.counters.vectors = 103;
  ctx.counters.pensUsed[2] = ctx.counters.pensUsed[9] = true;
  ctx.rawExtents = {.xmin = 0, .xmax = 2032, .ymin = -2032, .ymax = 4064};
  ctx.protocol = {.syncCount = 1, .syncValue = 2, .eomValue = 3, .checksumOn = true, .xonXoffOrDirect = true};

  // Same maxima, other minima: the run report prints a "Code:" and a "Plot:" line, and the
  // extents are the Plot line's.
  ctx.drawnExtents = {.xmin = -500, .xmax = 2032, .ymin = 0, .ymax = 4064};
  auto r = file_report(ctx, "", {});
  EXPECT_TRUE(r.converted);
  EXPECT_EQ(r.extents, (ExtentsMm{-6.25, 0, 25.4, 50.8}));
  EXPECT_EQ(r.codeExtents, (ExtentsMm{0, -25.4, 25.4, 50.8}));
  EXPECT_EQ(r.pensUsed, (std::vector<int>{2, 9}));
  EXPECT_EQ(r.bytesRead, 610u);
  EXPECT_EQ(r.messages, 5u);
  EXPECT_TRUE(r.errorLines.empty());
  EXPECT_EQ(r.linkSource, "file");
  EXPECT_FALSE(r.linkKnown);  // the run ended before it took link settings
  ctx.linkKnown = true;
  ctx.outputsWritten = {"a.svg", "a.2.svg"};
  EXPECT_TRUE(file_report(ctx, "", {}).linkKnown);
  EXPECT_EQ(file_report(ctx, "", {}).outputs, ctx.outputsWritten);
  EXPECT_TRUE(file_report(ctx, "DSHLIN", {}).outputs.empty());
  ctx.options.linkSource = core::LinkSource::CommandLine;
  EXPECT_EQ(file_report(ctx, "", {}).linkSource, "cfg");
  EXPECT_FALSE(r.damageByte);
  ctx.damage = state::Damage{.position = 82, .stopLine = "STOP [RDBUFF]", .plotsKept = 1, .line = {}};
  const auto partial = file_report(ctx, "", {});
  EXPECT_TRUE(partial.converted);
  EXPECT_EQ(partial.damageByte, 82u);
  EXPECT_EQ(partial.damageStop, "STOP [RDBUFF]");
  ctx.damage.reset();

  // Other maxima: the drawn plot's.
  ctx.drawnExtents = {.xmin = 0, .xmax = 1016, .ymin = 0, .ymax = 1016};
  r = file_report(ctx, "DSHLIN", {"", "Illegal dash pattern", "Position 00000010 *"});
  EXPECT_FALSE(r.converted);
  EXPECT_EQ(r.extents, (ExtentsMm{0, 0, 12.7, 12.7}));
  EXPECT_EQ(r.stop, "DSHLIN");
  EXPECT_EQ(r.message, "Illegal dash pattern");
  EXPECT_EQ(r.errorLines.size(), 3u);

  // After fail() its message names the error, whatever lines came before it.
  r = file_report(ctx, "VECTR2", {"00000002  SEARCH ADDRESS:     1", "Write error temporary data file"},
                  "Write error temporary data file");
  EXPECT_EQ(r.message, "Write error temporary data file");
  EXPECT_EQ(r.errorLines.size(), 2u);
}

// The console keeps the block of lines since the last empty line: the message of a stop.
TEST(FileReportTest, ConsoleBlockIsTheStopMessage) {
  core::Console console;
  console.new_line("Input file: X");
  console.new_line();
  console.new_line("EOF reached");
  console.new_line("Position 0000012C ");
  EXPECT_EQ(console.last_block(), (std::vector<std::string>{"EOF reached", "Position 0000012C "}));
  console.new_line();
  console.new_line("Buffer full");
  EXPECT_EQ(console.last_block(), (std::vector<std::string>{"Buffer full"}));
  console.new_line();
  console.new_line();
  for (int i = 0; i < 40; ++i) console.new_line("line " + std::to_string(i));
  const auto block = console.last_block();
  ASSERT_EQ(block.size(), core::Console::kBlockLines);
  EXPECT_EQ(block.front(), "line 0");
}

}  // namespace
}  // namespace app
