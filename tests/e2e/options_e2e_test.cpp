// The command line as build/tavo sees it: the usage text, option errors with their stop
// lines and exit status, TAVOCL defaults, and file names typed in mixed case or as paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/usage_text.h"

namespace {

using Strings = std::vector<std::string>;

// Starts the program in a temporary folder and checks its exit status together with the whole
// console, banner included, or a single line of it. The usage runs are compared with kUsageRun, to
// which the help lines are added when help was asked for. Changing only the letters a to z,
// whatever the locale, upper turns a typed path into the form in which the console shows it.
std::string upper(std::string text) {
  for (auto& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The banner, the empty line after it, then the usage text.
const Strings kUsageRun = [] {
  Strings lines{"TAVO 1.00b 10 Dec 1995", ""};
  lines.insert(lines.end(), support::kUsageLines.begin(), support::kUsageLines.end());
  return lines;
}();

TEST(OptionsE2eTest, UsageTextEndsTheRunNormally) {
  // A run without arguments prints the usage text alone; a help switch adds the help lines after
  // it.
  Strings helpRun = kUsageRun;
  helpRun.insert(helpRun.end(), support::kHelpLines.begin(), support::kHelpLines.end());
  for (const auto& args : {Strings{}, Strings{"--help"}, Strings{"-h"}, Strings{"/?"}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args.front());
    support::TempDir dir;
    // TAVOCL names a plot file and a format here, yet the run without arguments must still print
    // the usage text: defaults alone do not start a conversion.
    const auto r = support::run_tavo(dir.path(), args, {{"TAVOCL", "plot.pci /FMT=PS"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, args.empty() ? kUsageRun : helpRun) << r.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// No plot.pci is ever created, so the exact console also shows that the option error is reported
// before the plot file is missed.
TEST(OptionsE2eTest, OptionErrorsStopWithTheirRoutine) {
  // One argument can hold several parts separated by a comma, as in plot.pci,/PENS=1A. Keywords
  // may be typed in lower case and are reported in upper case: /fmt=gif gives GIF.
  struct Case {
    Strings args;
    std::string message;
    std::string stop;
  } cases[] = {
      {{"plot.pci", "/BOGUS"}, "Wrong command line parameter /BOGUS", "STOP [TAVO]"},
      {{"plot.pci", "/fmt=gif"}, "Wrong format keyword GIF", "STOP [TAVO]"},
      {{"plot.pci,/PENS=1A"}, "None-digit character in pen table", "STOP [PDEF]"},
      {{"plot.pci", "/FMT=PCL", "/WIDTH=0"}, "None-digit character in pen width table or illegal dot width",
       "STOP [WDTHDF]"},
      {{"plot.pci", "/FMT=CCRF", "/DPI=500x500"}, "Illegal value in /DPI=<dpi>", "STOP [PMODEL]"},
      {{"/LIST"}, "No PCI file specified", "STOP [TAVO]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    support::TempDir dir;
    const auto r = support::run_tavo(dir.path(), c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", c.message, c.stop})) << r.out;
  }
}

TEST(OptionsE2eTest, TavoclDefaultsLoseToTheCommandLine) {
  support::TempDir dir;
  // The run has no /OPEN, so this existing file makes it stop at the output, and the message names
  // the file that was chosen.
  support::write_file(dir / "out.hpgl", std::string("old"));
  const auto r = support::run_tavo(dir.path(), {"plot.pci", "/FMT=HPGL", "/FILE=out.hpgl"},
                                   {{"TAVOCL", "/FMT=PS /PAPER=A3 /DPI=300 /FILE=other.ps"}});
  // HP-GL won: it uses neither paper nor resolution. TAVOCL supplied both; its /FILE= lost, as
  // the refusal of the existing out.hpgl shows.
  EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", "Resolution specification ignored",
                              "Paper size specification ignored", "Open error output file OUT.HPGL",
                              "File may already exist, use /OPEN to overwrite", "STOP [TAVO]"}))
      << r.out;
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "other.ps"));
}

TEST(OptionsE2eTest, FilesAreOpenedAsTyped) {
  support::TempDir dir;
  support::Message m;
  m.search_address(1).pen_select(1).pen_down().delta(2032, 0).pen_up().end_of_plot();
  support::PciFile f;
  f.message(m);
  // The folder name is in mixed case too: where file names are case-sensitive, opening
  // PLOTS/SQUARE.PCI would fail.
  std::filesystem::create_directory(dir / "Plots");
  const auto plot = dir / "Plots" / "Square.pci";
  support::write_file(plot, f.bytes());
  // Written from the framing of the plot itself, so that the settings and the bytes agree.
  support::write_file(dir / "TAVO.CFG", support::config_text(f.framing()));

  struct Case {
    const char* name;
    std::string file;
    std::string shown;
  } cases[] = {
      {"relative, mixed case", "Plots/Square.pci", "PLOTS/SQUARE.PCI"},
      {"absolute path", plot.string(), upper(plot.string())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = support::run_tavo(dir.path(), {c.file, "/LIST"});
    // Status 0 shows that the typed name was opened; the next check shows that only the displayed
    // name is in upper case.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line("Input file: " + c.shown)) << r.out;
  }
}

}  // namespace
