
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/console.h"

namespace core {
namespace {

// SCRL() ends "TAVO" and opens an empty line, which new_line("one") then ends; that gives the
// blank line between them. The second finish() adds nothing, as no line is open any more.
TEST(ConsoleTest, LinesAreStartedNotTerminated) {
  Console c;
  c.append("TAVO");
  c.SCRL();
  c.new_line("one");
  c.append(" more");
  c.new_line();
  c.new_line("two");
  EXPECT_EQ(c.text(), "TAVO\n\none more\n\n");
  EXPECT_EQ(c.current_line(), "two");
  c.finish();
  c.finish();
  EXPECT_EQ(c.text(), "TAVO\n\none more\n\ntwo\n");
}

// The first new_line() ends the empty row of a fresh console, hence the leading line end. Of
// several overprints just the last text is kept, with its trailing blanks.
TEST(ConsoleTest, OverprintReplacesTheCurrentLineInALog) {
  Console c;
  c.new_line("00000010  DIRECT PASS THROUGH");
  c.overprint("00000010  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: 41h");
  c.new_line("  0.0%");
  c.overprint(" 50.0%");
  c.overprint("done  ");
  c.finish();
  EXPECT_EQ(c.text(), "\n00000010  PASS THROUGH 8-BITS DIRECT TO PLOTTER: Discarded: 41h\ndone  \n");
}

// Control bytes appear as a caret and the byte with bit 40h flipped: 1Bh becomes ^[ and 7Fh
// becomes ^?. Bytes from 80h up appear as hex in angle brackets.
TEST(ConsoleTest, BytesFromAPlotFileAreShownVisibly) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    const char* shown;
  } cases[] = {
      {{'A', 'b', ' ', '~'}, "Ab ~"},
      {{0x1B, '[', '2', 'J'}, "^[[2J"},
      {{0x07, 0x00, 0x0D}, "^G^@^M"},
      {{0x7F, 0x9B, 0xFF}, "^?<9B><FF>"},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.shown);
    Console c;
    c.append_untrusted(t.bytes);
    EXPECT_EQ(c.current_line(), t.shown);
  }
}

TEST(ConsoleTest, TerminalGetsTextAtOnceAndOverprintsWithCarriageReturn) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The inner scope matters: leaving it destroys the console, which writes the final line end
    // before the file is read back.
    Console c(f, true);
    c.append("banner");
    c.SCRL();
    c.new_line("  0.0%");
    c.overprint("done  ");
  }
  std::rewind(f);
  char buf[256] = {};
  const auto n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "banner\n\n  0.0%\r\x1b[Kdone  \n");
}

TEST(ConsoleTest, RedirectedOutputHoldsEachLineUntilItEnds) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    // The overprinted "  0.0%" never reaches the file, since its line had not ended when it was
    // replaced.
    Console c(f, false);
    c.new_line("  0.0%");
    c.overprint("done  ");
  }
  std::rewind(f);
  char buf[256] = {};
  const auto n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_EQ(std::string(buf, n), "\ndone  \n");
}

// end_line() writes a held line out at once, and the next line does not add a line end of
// its own: the text is the same as without it, only sooner.
TEST(ConsoleTest, EndLineWritesTheLineNowAndAddsNoBlankLine) {
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live);
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string early;
    {
      Console c(f, live);
      c.append("banner");
      c.SCRL();
      c.new_line("a.pci done");
      c.end_line();
      std::fflush(f);
      // After the flush the file position is the number of bytes written so far, which is the
      // length to read back.
      early = std::string(static_cast<std::size_t>(std::ftell(f)), '\0');
      std::rewind(f);
      early.resize(std::fread(early.data(), 1, early.size(), f));
      // Returns to the end so that later output is appended; C also requires a reposition between
      // reading and writing a stream.
      std::fseek(f, 0, SEEK_END);
      c.end_line();  // twice is once
      c.new_line("b.pci done");
      c.end_line();
      c.new_line("summary");
      c.SCRL();
      // SCRL() has opened an empty line here, so unlike the repeated call above this one does
      // write a line end: the blank line before "tail".
      c.end_line();
      c.append("tail");
    }
    std::rewind(f);
    char buf[256] = {};
    const auto n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_EQ(early, "banner\n\na.pci done\n");
    EXPECT_EQ(std::string(buf, n), "banner\n\na.pci done\nb.pci done\nsummary\n\ntail\n");
  }
}

std::string contents(std::FILE* f) {
  std::rewind(f);
  std::string text(4096, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), f));
  return text;
}

// Warnings and the lines after begin_errors() go to the error stream whole; the report stays.
TEST(ConsoleTest, ErrorLinesGoToTheErrorStreamWhole) {
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live);
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    ASSERT_TRUE(out != nullptr && err != nullptr);
    {
      Console c(out, live, err);
      c.append("banner");
      c.SCRL();
      c.warning("Plot file ignored: ");
      c.append("B.PCI");
      c.new_line("Input file: A.PCI");
      c.new_line("  0.0%");
      c.clear_line();
      c.warning("A.PCI  FAILED");
      c.new_line("report");
      c.begin_errors();
      c.new_line();
      c.new_line("EOF reached");
      c.new_line("STOP [RDBUFF]");
    }
    EXPECT_EQ(contents(err), "Plot file ignored: B.PCI\nA.PCI  FAILED\n\nEOF reached\nSTOP [RDBUFF]\n");
    EXPECT_EQ(contents(out), live ? "banner\n\nInput file: A.PCI\n  0.0%\r\x1b[Kreport\n"
                                  : "banner\n\nInput file: A.PCI\n  0.0%\nreport\n");
    std::fclose(out);
    std::fclose(err);
  }
}

// One stream for both keeps the order of the lines; the memory console keeps the error lines
// apart as well.
TEST(ConsoleTest, OneStreamKeepsTheOrder) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Console memory;
  Console file(f, false, f);
  for (Console* c : {&file, &memory}) {
    Console& t = *c;
    t.new_line("one");
    t.warning("two");
    t.new_line("three");
    t.begin_errors();
    t.new_line("four");
    t.end_errors();
    t.new_line("five");
    t.finish();
  }
  EXPECT_EQ(contents(f), "\none\ntwo\nthree\nfour\nfive\n");
  EXPECT_EQ(memory.text(), "\none\ntwo\nthree\nfour\nfive\n");
  EXPECT_EQ(memory.error_text(), "two\nfour\n");
  std::fclose(f);
}

}  // namespace
}  // namespace core
