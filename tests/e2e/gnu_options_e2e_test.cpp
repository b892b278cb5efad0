// Every GNU-style option against its switch: the same console text and the same output bytes;
// a mistyped option stops at once with exit status 2.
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

// A folder with the house plot, a second plot and their TAVO.CFG.
struct Folder {
  // Each Folder has a directory of its own, made before the constructor body writes into it, so
  // runs in two Folders can't meet each other's files.
  support::TempDir dir;
  Folder() {
    // Written with the framing of the sample itself, so the runs decode both plots without /AUTO
    // or /CFG=.
    support::write_file(dir / "TAVO.CFG", support::config_text(support::house_sample().framing()));
    support::write_file(dir / "house.pci", support::house_sample().bytes());
    support::write_file(dir / "second.pci", support::house_sample().bytes());
    // Already there before the run, so the cases that write to old.ps, with and without /OPEN,
    // meet an existing file.
    support::write_file(dir / "old.ps", std::string("old"));
    // Output folder of the batch case; contents() goes into subfolders and so compares what lands
    // here too.
    fs::create_directory(dir / "out");
  }
};

// Every file under `dir` with its bytes, by name.
Strings contents(const fs::path& dir) {
  Strings all;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    // The path is taken relative to `dir`, so that two temporary folders with different roots give
    // equal strings.
    all.push_back(fs::relative(e.path(), dir).string() + ": " + support::read_file(e.path()));
  }
  // Directory iteration has no fixed order; without the sort, equal folders could compare as
  // different.
  std::sort(all.begin(), all.end());
  return all;
}

// The console text of a /BATCH run in an order of its own and without the time it took: the
// files of a batch finish in any order.
Strings batch_lines(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  // Cuts at the last " in ", so "A in B in 0.2 s" becomes "A in B". A line without it stays whole:
  // rfind gives npos and substr then takes everything.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.rfind(" in ")));
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(GnuOptionsE2eTest, EveryOptionDoesWhatItsSwitchDoes) {
  struct Case {
    Strings options;
    Strings switches;
    // Set where the order of the console lines may differ between two runs; they are then compared
    // through batch_lines.
    bool batch = false;
  } cases[] = {
      {{"-f", "pdf", "-o", "a.pdf", "house.pci", "--auto"}, {"/FMT=pdf", "/FILE=a.pdf", "house.pci", "/AUTO"}},
      {{"house.pci", "--format=hpgl", "--output=x.hpgl"}, {"house.pci", "/FMT=hpgl", "/FILE=x.hpgl"}},
      {{"house.pci", "-fps", "-q"}, {"house.pci", "/FMT=ps", "/QUIET"}},
      {{"house.pci", "--quiet", "--format", "ps", "--output", "old.ps"}, {"house.pci", "/QUIET", "/FMT=ps", "/FILE=old.ps"}},
      {{"house.pci", "-f", "ps", "-o", "old.ps", "--open"}, {"house.pci", "/FMT=ps", "/FILE=old.ps", "/OPEN"}},
      {{"house.pci", "--list"}, {"house.pci", "/LIST"}},
      {{"house.pci", "--list", "--cfg=1;2;3;T;T"}, {"house.pci", "/LIST", "/CFG=1;2;3;T;T"}},
      {{"--batch", "--jobs=2", "-f", "hpgl", "-o", "out", "house.pci", "second.pci"},
       {"/BATCH", "/JOBS=2", "/FMT=hpgl", "/FILE=out", "house.pci", "second.pci"}, true},
      {{"house.pci", "-f", "png", "--dpi=20"}, {"house.pci", "/FMT=png", "/DPI=20"}},
      {{"house.pci", "-f", "ps", "--paper=A3"}, {"house.pci", "/FMT=ps", "/PAPER=A3"}},
      {{"house.pci", "-f", "png", "--size=64"}, {"house.pci", "/FMT=png", "/SIZE=64"}},
      {{"--help"}, {"/?"}},
      {{"-h"}, {"/?"}},
      {{"--version"}, {"/VERSION"}},
      {{"-V"}, {"/VERSION"}},
      {{"--", "house.pci", "/LIST"}, {"house.pci", "/LIST"}},
  };
  // Both runs get the same fixed date, as a PDF creation date taken from the clock could differ
  // between them.
  const std::map<std::string, std::string> env{{"SOURCE_DATE_EPOCH", "0"}};
  for (const auto& c : cases) {
    // Cases such as {"-h"} have a single option, so the second is read only after the size is
    // checked.
    SCOPED_TRACE(c.options.front() + " " + (c.options.size() > 1 ? c.options[1] : ""));
    Folder a;
    Folder b;
    const auto byOptions = support::run_tavo(a.dir.path(), c.options, env);
    const auto bySwitches = support::run_tavo(b.dir.path(), c.switches, env);
    // Only equality is asked for, not success: a case that stops must stop with the same status in
    // both spellings.
    EXPECT_EQ(byOptions.status, bySwitches.status);
    if (c.batch) {
      EXPECT_EQ(batch_lines(byOptions.out), batch_lines(bySwitches.out));
    } else {
      EXPECT_EQ(byOptions.out, bySwitches.out);
    }
    // Compares inputs, old.ps and new files alike, so a file overwritten, left behind or missing
    // on one side shows up.
    EXPECT_EQ(contents(a.dir.path()), contents(b.dir.path()));
  }
}

// The mistake comes after correct arguments, so these cases also show that nothing given earlier
// has been acted on. The message names the option without its value: "--outptu=a.pdf" is reported
// as "--outptu".
TEST(GnuOptionsE2eTest, MistakesStopAtOnceWithStatus2) {
  struct Case {
    Strings args;
    std::string message;
  } cases[] = {
      {{"house.pci", "-x"}, "Unknown option -x"},
      {{"--format=pdf", "house.pci", "--outptu=a.pdf"}, "Unknown option --outptu"},
      {{"house.pci", "-o"}, "Option -o needs a value"},
      {{"house.pci", "--list=yes"}, "Option --list takes no value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Folder f;
    // Taken before the run and compared after it: a run stopped by a mistyped option may not add,
    // change or remove a file.
    const auto before = contents(f.dir.path());
    const auto r = support::run_tavo(f.dir.path(), c.args);
    EXPECT_EQ(r.status, 2);
    // The whole console is compared, so a line about the plot or the output would fail the test as
    // well.
    EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", c.message, "Try tavo --help for the options and switches",
                                "STOP [TAVO]"}));
    EXPECT_EQ(contents(f.dir.path()), before);
  }
}

TEST(GnuOptionsE2eTest, AFileNamedLikeAnOptionAfterDoubleDash) {
  Folder f;
  // The same "-x" is an unknown option in the test above; here it stands after "--" and has to be
  // taken as a file name.
  support::write_file(f.dir / "-x", support::house_sample().bytes());
  const auto r = support::run_tavo(f.dir.path(), {"-f", "hpgl", "-o", "x.hpgl", "--", "-x"});
  EXPECT_EQ(r.status, 0) << r.out;
  // The console gives the name in upper case, while the file on disk is "-x".
  EXPECT_TRUE(r.contains_line("Input file: -X")) << r.out;
  EXPECT_TRUE(fs::exists(f.dir / "x.hpgl"));
}

TEST(GnuOptionsE2eTest, ASecondPlotFileIsNamedBeforeAnythingIsOpened) {
  Folder f;
  // missing.pci doesn't exist, yet the run must end with status 0: an ignored name is reported and
  // not opened.
  const auto r = support::run_tavo(f.dir.path(), {"house.pci", "second.pci", "missing.pci", "-f", "hpgl", "-o", "h.hpgl"});
  EXPECT_EQ(r.status, 0) << r.out;
  // Stops the test here if the console is too short, as lines[2] and lines[3] are read next.
  ASSERT_GE(r.lines.size(), 4u);
  // Index 2 is the first line after the banner and the empty line, so the notices precede all
  // other output.
  EXPECT_EQ(r.lines[2], "Plot file ignored: SECOND.PCI - use /BATCH to convert several files");
  EXPECT_EQ(r.lines[3], "Plot file ignored: MISSING.PCI - use /BATCH to convert several files");
  EXPECT_TRUE(fs::exists(f.dir / "h.hpgl"));
}

}  // namespace
