// Which stream a line goes to: the run report on standard output; warnings, the messages of a
// stop with their stop line, and the system's reason of an open error on standard error; both
// in the order printed when they share one pipe; and the exit statuses 0, 1 and 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Blank lines inside the text stay as empty strings, but the newline that ends the text adds no
// extra entry: "\nEOF reached\n" gives {"", "EOF reached"}, and an empty text gives an empty list.
Strings split(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The input folder is made afresh for each test, and a test that changes it, as by removing
// TAVO.CFG, affects no other test.
struct Folder {
  support::TempDir dir;
  Folder() {
    support::write_file(dir / "TAVO.CFG", support::config_text(support::house_sample().framing()));
    support::write_file(dir / "house.pci", support::house_sample().bytes());
    auto cut = support::house_sample().bytes();
    // 300 bytes is 12C in hex, the position that the stop messages of cut.pci must name. The whole
    // plot has 610 bytes, so the cut falls inside it.
    cut.resize(300);
    support::write_file(dir / "cut.pci", cut);
    // A directory with the name of a plot file, for the open error whose reason is "Is a
    // directory".
    fs::create_directory(dir / "folder.pci");
  }
  // Standard output and standard error apart, as `2>file` and `>file` see them.
  support::RunResult apart(const Strings& args, const std::map<std::string, std::string>& env = {}) const {
    support::ChildSetup setup;
    // Without this setting the tests could not tell which stream a line came from: they compare
    // `err` with exact lists and search `out` for strays.
    setup.errorsApart = true;
    return support::TavoProcess(dir.path(), args, env, setup).wait();
  }
  // Both through one pipe, as `2>&1 | less` sees them.
  support::RunResult one_pipe(const Strings& args) const {
    support::ChildSetup setup;
    setup.outputThroughPipe = true;
    return support::TavoProcess(dir.path(), args, {}, setup).wait();
  }
};

// Whole lines, compared with their spacing. The output name appears in capitals although the test
// passes h.hpgl.
const Strings kReport{
    "Input file: HOUSE.PCI",
    "        610 bytes read",
    "Pens used:   1  2  3  4",
    "HP-GL output file: H.HPGL",
};

bool has(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(StreamsE2eTest, WarningsGoToStandardErrorAndTheReportStays) {
  Folder f;
  // other.pci does not exist in the folder, so status 0 also shows that an ignored plot name is no
  // error.
  const auto r = f.apart({"house.pci", "other.pci", "/FMT=HPGL", "/FILE=h.hpgl", "/DPI=300", "/PAPER=A3"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(split(r.err), (Strings{"Plot file ignored: OTHER.PCI - use /BATCH to convert several files",
                                   "Resolution specification ignored", "Paper size specification ignored"}));
  const auto out = split(r.out);
  for (const auto& line : kReport) EXPECT_TRUE(has(out, line)) << line << "\n" << r.out;
  // The reverse check: a warning printed on both streams would pass the comparison above but fails
  // here.
  for (const auto& line : split(r.err)) EXPECT_FALSE(has(out, line)) << line;
}

// Each case compares the whole of standard error, so an extra or missing line fails as well as a
// wrong one. An unknown option ends with status 2, the other stops with 1.
TEST(StreamsE2eTest, StopMessagesAndStopLinesGoToStandardError) {
  Folder f;
  struct Case {
    Strings args;
    Strings errors;
    int status;
  } cases[] = {
      {{"cut.pci", "/FMT=HPGL", "/FILE=c.hpgl"},
       {"", "EOF reached", "Position 0000012C ", "Data message 2", "STOP [RDBUFF]"}, 1},
      {{"folder.pci", "/FMT=HPGL", "/FILE=c.hpgl"}, {"Open error PCI plot file FOLDER.PCI", "Is a directory", "STOP [TAVO]"}, 1},
      {{"missing.pci", "/FMT=HPGL", "/FILE=c.hpgl"},
       {"Open error PCI plot file MISSING.PCI", "No such file or directory", "STOP [TAVO]"}, 1},
      {{"house.pci", "/FMT=HPGL", "/FILE=nodir/c.hpgl"},
       {"Open error output file NODIR/C.HPGL", "No such file or directory", "STOP [TAVO]"}, 1},
      {{"house.pci", "/FMT=GIF"}, {"Wrong format keyword GIF", "STOP [TAVO]"}, 1},
      {{"house.pci", "--formt=pdf"}, {"Unknown option --formt", "Try tavo --help for the options and switches", "STOP [TAVO]"}, 2},
  };
  for (const auto& c : cases) {
    // The label is the line before the stop line, "Data message 2" for cut.pci. Each case
    // therefore needs at least two error lines, or the index would wrap below zero.
    SCOPED_TRACE(c.errors[c.errors.size() - 2]);
    const auto r = f.apart(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(split(r.err), c.errors) << r.err;
    EXPECT_TRUE(r.out.starts_with("TAVO 1.00b 10 Dec 1995\n")) << r.out;
    for (const auto& line : c.errors) {
      // The empty line that precedes "EOF reached" is left out of the search, since a blank line
      // may well stand in the report too.
      if (!line.empty()) {
        EXPECT_FALSE(has(split(r.out), line)) << line;
      }
    }
  }
}

TEST(StreamsE2eTest, AConfigurationFileThatWillNotOpenIsGivenItsReason) {
  Folder f;
  // With the folder's own TAVO.CFG gone, TAVOCFG is what names the configuration. Its folder
  // exists and the file does not, hence "No such file or directory".
  fs::remove(f.dir / "TAVO.CFG");
  const auto r = f.apart({"house.pci", "/LIST"}, {{"TAVOCFG", "folder.pci/none.cfg"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split(r.err), (Strings{"Open error configuration file", "No such file or directory",
                                   "Use /AUTO to guess the link settings or /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>",
                                   "STOP [TAVO]"}));
  EXPECT_TRUE(has(split(r.out), "Using configuration file folder.pci/none.cfg")) << r.out;
}

TEST(StreamsE2eTest, OnOnePipeTheLinesKeepTheirOrder) {
  Folder f;
  const auto r = f.one_pipe({"cut.pci", "second.pci", "/FMT=HPGL", "/FILE=c.hpgl", "/DPI=300"});
  EXPECT_EQ(r.status, 1);
  const auto lines = split(r.out);
  // The checks below take four lines from the front, the fifth by index and five from the end.
  // Twelve lines keep these ranges valid and apart.
  ASSERT_GE(lines.size(), 12u) << r.out;
  EXPECT_EQ(Strings(lines.begin(), lines.begin() + 4),
            (Strings{"TAVO 1.00b 10 Dec 1995", "", "Plot file ignored: SECOND.PCI - use /BATCH to convert several files",
                     "Resolution specification ignored"}))
      << r.out;
  // The first line of the listing follows the two warnings, so lines of the two streams are not
  // grouped by stream.
  EXPECT_EQ(lines[4], "Sync sequence: 02h") << r.out;
  EXPECT_EQ(Strings(lines.end() - 5, lines.end()),
            (Strings{"", "EOF reached", "Position 0000012C ", "Data message 2", "STOP [RDBUFF]"}))
      << r.out;
  // The listing lines before the stop came out before it.
  EXPECT_TRUE(has(Strings(lines.begin(), lines.end() - 5), "Input file: CUT.PCI")) << r.out;
}

// The same cut plot as above, but without the banner, the report, the warning that /DPI brings
// with HP-GL, or the blank line before "EOF reached". The status stays 1.
TEST(StreamsE2eTest, QuietRunsShowOnlyTheErrorOnStandardError) {
  Folder f;
  const auto r = f.apart({"cut.pci", "-q", "-f", "hpgl", "-o", "c.hpgl", "--dpi=300"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(split(r.err), (Strings{"EOF reached", "Position 0000012C ", "Data message 2", "STOP [RDBUFF]"}));
}

}  // namespace
