
/*
 * Runs the whole page-finding pass over small sets of records and compares the document it writes:
 * header, page comments, trailer, and the stops on failed reads and writes. The EXTRCT tests build
 * a PageRun, set options, extents and records on it, then call extract(), which reads them at that
 * moment, so settings must come first. extract() gives nullopt when the pass completes and the
 * stop text when it does not. The output is then cut into lines and compared by position, so a
 * header line added or dropped moves the indexes that follow it.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "page_out/document_info.h"
#include "state/run_context.h"
#include "tests/page_out/page_fixture.h"

namespace {

using support::draw;
using support::marker;
using support::move;
using support::pen;
using support::PageRun;

// Cuts only at CR LF; a lone LF stays inside its line. The terminator is dropped and a closing CR
// LF adds no empty entry, so "a\r\n" and "a" both give one line, while an empty line in the middle
// is kept.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(text.substr(at, end - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

// The colon and blank in the prefix keep the trailer's "%%Pages: 3" out of the result.
std::vector<std::string> page_lines(const std::string& ps) {
  std::vector<std::string> out;
  for (const auto& l : crlf_lines(ps))
    if (l.starts_with("%%Page: ")) out.push_back(l);
  return out;
}

TEST(EXTRCT, PostScriptHeaderAndTrailer) {
  PageRun w(core::OutputFormat::PS);
  // The two blanks at the end must not reach the %%Title line.
  w.ctx.options.inputFileName = "HOUSE.PCI  ";
  ASSERT_EQ(w.extract(), std::nullopt);
  const auto lines = crlf_lines(w.output());
  // Stops the test here on a wrong count, because the checks below index up to lines[14].
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0");
  EXPECT_EQ(lines[1], "%%Creator: TAVO v1.00b 10 Dec 1995");
  EXPECT_EQ(lines[2], "%%Title: HOUSE.PCI");
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(R"(%%CreationDate: \d\d/\d\d/\d\d)"))) << lines[3];
  EXPECT_EQ(lines[4], "%%BoundingBox: 20 25 575 817");
  EXPECT_EQ(lines[5], "%%Pages: (atend)");
  EXPECT_EQ(lines[6], "%%EndComments");
  EXPECT_EQ(lines[7], "%%BeginProlog");
  EXPECT_EQ(lines[8], "/l {lineto} def /m {moveto} def /s {stroke} def /srgb {setrgbcolor} def");
  EXPECT_EQ(lines[9], "%%EndProlog");
  EXPECT_EQ(lines[10], "save initgraphics 0 setlinewidth");
  // No drawn vector, no page.
  EXPECT_EQ(lines[11], "%%Trailer");
  EXPECT_EQ(lines[12], "restore");
  EXPECT_EQ(lines[13], "%%Pages: 0");
  EXPECT_EQ(lines[14], "%%EOF");
  // crlf_lines gives the same last line with or without a closing CR LF, so the seven final bytes
  // are checked on the raw output.
  EXPECT_EQ(w.output().substr(w.output().size() - 7), "%%EOF\r\n");
}

TEST(EXTRCT, PageBoxes) {
  struct Case {
    core::OutputFormat format;
    const char* paper;
    const char* first;
    const char* box;
  };
  // Only PostScript on A3 gets the larger box. EPS keeps the smaller one even when A3 is asked
  // for, and A2 falls back to the same box as a run with no paper set.
  const Case cases[] = {
      {core::OutputFormat::PS, "A3", "%!PS-Adobe-3.0", "%%BoundingBox: 20 25 821 1165"},
      {core::OutputFormat::EPS, "A3", "%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 20 25 575 817"},
      {core::OutputFormat::PS, "A2", "%!PS-Adobe-3.0", "%%BoundingBox: 20 25 575 817"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    PageRun w(c.format);
    w.ctx.options.paperSize = c.paper;
    ASSERT_EQ(w.extract(), std::nullopt);
    const auto lines = crlf_lines(w.output());
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[4], c.box);
  }
}

TEST(EXTRCT, EpsHeaderAndTrailer) {
  PageRun w(core::OutputFormat::EPS);
  w.extents(0, 0, 1000, 500).records({move(0, 0), draw(1000, 500)});
  ASSERT_EQ(w.extract(), std::nullopt);
  const auto lines = crlf_lines(w.output());
  // EPS has no "%%Pages: (atend)" line, so %%EndComments is at index 5 instead of 6. Its setup
  // line at index 9 also lacks the "save initgraphics" of the PostScript header.
  EXPECT_EQ(lines[5], "%%EndComments");
  EXPECT_EQ(lines[9], "0 setlinewidth");
  EXPECT_EQ(lines[10], "20.000 25.000 m");
  EXPECT_EQ(lines.back(), "%%EOF");
  EXPECT_EQ(w.output().find("showpage"), std::string::npos);
  // Searching without the colon rules out both the page comments and the page count in the
  // trailer.
  EXPECT_EQ(w.output().find("%%Page"), std::string::npos);
}

TEST(EXTRCT, PagesPerPlot) {
  struct Case {
    const char* name;
    int plots;
    bool merge;
    std::vector<support::Rec> records;
    std::vector<std::string> pages;
    const char* trailer;
  };
  // Pages are counted by plots that draw something. In the first case plot 2 has only a pen record
  // between its markers, so four plots give three pages, numbered 1 to 3 without a gap. With
  // merging on, or with a plot count of 1, the 999 markers do not split the page.
  const Case cases[] = {
      {"three plots, an empty one between", 4, false,
       {marker(1), draw(100, 100), marker(999), marker(2), pen(1), marker(999), marker(3), draw(5, 5), marker(999),
        marker(4), draw(7, 7), marker(999)},
       {"%%Page: 1 1", "%%Page: 2 2", "%%Page: 3 3"}, "%%Pages: 3"},
      {"address 1 does not break, address 2 does", 2, false,
       {draw(100, 100), marker(1), draw(50, 50), marker(2), draw(10, 10)},
       {"%%Page: 1 1", "%%Page: 2 2"}, "%%Pages: 2"},
      {"a last plot without an end marker is kept", 2, false,
       {marker(1), draw(100, 100), marker(999), marker(2), draw(5, 5)},
       {"%%Page: 1 1", "%%Page: 2 2"}, "%%Pages: 2"},
      {"merge: one page", 2, true, {draw(100, 100), marker(999), draw(5, 5), marker(999)}, {"%%Page: 1 1"},
       "%%Pages: 1"},
      {"one plot: one page", 1, false, {draw(100, 100), marker(999), draw(5, 5), marker(999)}, {"%%Page: 1 1"},
       "%%Pages: 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PageRun w(core::OutputFormat::PS, c.plots);
    w.ctx.options.mergePlots = c.merge;
    w.extents(0, 0, 100, 100).records(c.records);
    ASSERT_EQ(w.extract(), std::nullopt);
    EXPECT_EQ(page_lines(w.output()), c.pages);
    const auto lines = crlf_lines(w.output());
    // The last line is %%EOF, so the page count is the one before it.
    EXPECT_EQ(lines[lines.size() - 2], c.trailer);
  }
}

TEST(EXTRCT, PerPlotPagesHoldTheOrigin) {
  PageRun w(core::OutputFormat::PS, 2);
  // Plot 1 draws only between 500 and 1500 across, yet its page box starts at 0. The width of 1500
  // steps fills 555 points, a scale of 0.37, so the move to (500, 500) lands at 20 + 185 = 205 and
  // 25 + 185 = 210. With a box starting at 500 it would land on the corner instead.
  w.records({marker(1), move(500, 500), draw(1500, 1000), marker(999), marker(2), draw(10, 10)});
  ASSERT_EQ(w.extract(), std::nullopt);
  // xmin = ymin = 0: the origin image of page 1 is the corner of the page box.
  const auto lines = crlf_lines(w.output());
  const auto at = std::find(lines.begin(), lines.end(), "%%Page: 1 1");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "20.000 25.000 m");
  EXPECT_EQ(*(at + 2), "205.000 210.000 m");
}

TEST(EXTRCT, ControlCharactersInTheTitleCannotEndTheComment) {
  PageRun w(core::OutputFormat::PS);
  // A raw CR LF would end the %%Title comment and leave "showpage" on a line of its own as
  // PostScript code. Control characters are written in caret form instead: 0x0D becomes ^M, 0x0A
  // ^J and 0x1B ^[.
  w.ctx.options.inputFileName = "A\r\nshowpage\x1b.PCI";
  ASSERT_EQ(w.extract(), std::nullopt);
  EXPECT_EQ(crlf_lines(w.output())[2], "%%Title: A^M^Jshowpage^[.PCI");
  EXPECT_EQ(page_out::title_text("X\x7f  "), "X^?");
  // Bytes above 0x7F are written one by one as hex in angle brackets, so one two-byte UTF-8 letter
  // gives two groups.
  EXPECT_EQ(page_out::title_text("\xC3\x84.PCI"), "<C3><84>.PCI");
}

TEST(EXTRCT, CcrfWrapper) {
  PageRun w(core::OutputFormat::CCRF);
  ASSERT_EQ(w.extract(), std::nullopt);
  // The two closing NUL bytes are added by count, since a string made from a plain literal would
  // end at the first NUL. The wrapper's lines end in LF alone, unlike the PostScript ones.
  EXPECT_EQ(w.output(), std::string("&&&&CALCOMP DEVICE CONTROL\nCCRF()\n^^^^END OF FILE\n") + std::string(2, '\0'));
}

TEST(EXTRCT, FailuresStopThePageFindingPass) {
  {
    PageRun w(core::OutputFormat::PS);
    // /dev/full opens normally but refuses written data for lack of space, so the failure comes
    // from writing and not from opening.
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    EXPECT_EQ(w.extract(), "STOP [EXTRCT]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
  }
  {
    PageRun w(core::OutputFormat::PS, 2);
    w.records({draw(1, 1)});
    // Announces one record more than was written, so the pass reads past the end of the vector
    // file.
    EXPECT_EQ(w.extract(w.count + 1), "STOP [EXTRCT]");
    EXPECT_EQ(w.lines().back(), "Read error temporary data file");
  }
}

TEST(EXTRCT, AFailedHeaderOrWrapperStopsThePageFindingPassBeforeAnyPage) {
  const core::OutputFormat formats[] = {core::OutputFormat::PS, core::OutputFormat::EPS, core::OutputFormat::CCRF};
  for (const auto format : formats) {
    SCOPED_TRACE(static_cast<int>(format));
    PageRun w(format);
    ASSERT_TRUE(w.ctx.output.open_device("/dev/full"));
    // The records do draw something, so a pass that carried on after the failed header would reach
    // a page and print "Processing plot".
    w.extents(0, 0, 100, 100).records({pen(1), move(0, 0), draw(100, 100)});
    EXPECT_EQ(w.extract(), "STOP [EXTRCT]");
    EXPECT_EQ(w.lines().back(), "Write error output file");
    // The stop comes before the page: no writer has started on it.
    for (const auto& line : w.lines()) EXPECT_FALSE(line.starts_with("Processing plot")) << line;
  }
}

TEST(CreationDate, MonthDayYear) {
  // Month and day keep their leading zero and stay within 01 to 12 and 01 to 31; the year has two
  // digits.
  EXPECT_TRUE(std::regex_match(page_out::creation_date(), std::regex(R"((0[1-9]|1[0-2])/(0[1-9]|[12]\d|3[01])/\d\d)")));
}

}  // namespace
