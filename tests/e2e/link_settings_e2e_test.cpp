// The built program without a configuration file: /AUTO and /CFG= give every format the same
// output as samples/TAVO.CFG, the guessed settings can be saved as TAVO.CFG, and files that
// are no plot stop before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/output_formats.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const fs::path kSource(TAVO_SOURCE_DIR);
// Built from kSource and therefore defined after it: constants in one source file are initialized
// in the order they are written.
const fs::path kSamples = kSource / "samples";

// The positions matter to the code below: 0 is the title, 1 to 4 are the echo of the settings, 5
// announces the lines to save and 6 to 11 are those six lines. HOUSE.PCI is part of the text, so
// the list fits only runs over house.pci.
const Strings kGuessLines{
    "Link settings guessed from the plot file (/AUTO):",
    "Sync sequence: 02h",
    "EOM character: 03h",
    "Checksum:      On",
    "Protocol:      XON/XOFF or controller in direct mode",
    "The same as TAVO.CFG (save these six lines to skip the guess):",
    "link settings guessed by tavo /AUTO from HOUSE.PCI",
    "1     number of sync characters",
    "2     sync value",
    "3     EOM character value",
    "T     checksum on every message",
    "T     XON/XOFF or controller in direct mode",
};

// The four lines at index 1 to 4 (the end, 5, is excluded), which a run with known settings prints
// as well.
const Strings kEchoLines(kGuessLines.begin() + 1, kGuessLines.begin() + 5);

// The lines of a run with the echo lines replaced by `with`.
Strings replace_echo(Strings lines, const Strings& with) {
  // Looks for the four lines in a row; the same lines apart from each other or in another order
  // don't count.
  const auto at = std::search(lines.begin(), lines.end(), kEchoLines.begin(), kEchoLines.end());
  // A result that matches no real console, so the comparison fails and its output tells why.
  if (at == lines.end()) return {"no echo lines"};
  // Kept as a number, because erase makes `at` invalid before the insertion needs the place.
  const auto offset = at - lines.begin();
  lines.erase(at, at + static_cast<std::ptrdiff_t>(kEchoLines.size()));
  lines.insert(lines.begin() + offset, with.begin(), with.end());
  return lines;
}

// One run over the house sample in a fresh folder, with or without samples/TAVO.CFG: its
// console lines and the bytes it wrote (the output file, or the preview's captured page).
struct Run {
  support::RunResult result;
  // Stays empty if the run wrote no file; the caller has to check this before it compares two
  // outputs.
  std::string output;
};

// An empty `config` means that no TAVO.CFG is written, so the settings must come from `extra`.
Run run_house(const app::FormatInfo& format, const Strings& extra, const std::string& config = "") {
  support::TempDir dir;
  fs::copy(kSamples / "house.pci", dir / "house.pci");
  if (!config.empty()) support::write_file(dir / "TAVO.CFG", config);
  Strings args{"house.pci", "/FMT=" + std::string(format.keyword)};
  const bool screen = format.kind == app::FormatClass::Screen;
  // The screen format gets no output file; its page is picked up from the capture folder instead.
  if (!screen) args.insert(args.end(), {"/FILE=out.bin", "/OPEN"});
  args.insert(args.end(), extra.begin(), extra.end());
  support::write_file(dir / "events.txt", "0 close\n");
  Run r;
  // A fixed date: runs a second apart would write other PDF creation dates.
  r.result = support::run_tavo(dir.path(), args,
                               {{"TAVO_SCREEN", "memory"}, {"TAVO_EVENTS", (dir / "events.txt").string()},
                                {"TAVO_CAPTURE", dir.path().string()}, {"SOURCE_DATE_EPOCH", "1700000000"}});
  const auto written = dir / (screen ? "page-1.png" : "out.bin");
  // A failed run may leave no file; the status check of the caller then reports it, not a failed
  // read.
  if (fs::exists(written)) r.output = support::read_file(written);
  return r;
}

// The run with samples/TAVO.CFG is the reference for each format. The guessed run must give the
// same bytes and differ on the console only in the echo lines; the run with /CFG= must match it on
// the console too.
TEST(LinkSettingsE2eTest, EveryFormatGivesTheSameOutputWithoutTheConfigurationFile) {
  const auto config = support::read_file(kSamples / "TAVO.CFG");
  for (const auto& format : app::output_formats()) {
    // Formats marked as unsupported have no output to compare.
    if (format.kind == app::FormatClass::Unsupported) continue;
    SCOPED_TRACE(std::string(format.keyword));
    const auto withFile = run_house(format, {}, config);
    ASSERT_EQ(withFile.result.status, 0) << withFile.result.out;
    // Without this, two runs that both wrote nothing would count as equal.
    ASSERT_FALSE(withFile.output.empty());

    const auto guessed = run_house(format, {"/AUTO"});
    EXPECT_EQ(guessed.result.status, 0) << guessed.result.out;
    EXPECT_EQ(guessed.output, withFile.output);
    // The expected console is the reference with its four echo lines replaced by all twelve guess
    // lines, which hold the same echo.
    EXPECT_EQ(guessed.result.lines, replace_echo(withFile.result.lines, kGuessLines));

    // The values stand in the order of the file: 1 sync character, sync value 2, EOM value 3,
    // checksum T, XON/XOFF or direct mode T.
    const auto given = run_house(format, {"/CFG=1;2;3;T;T"});
    EXPECT_EQ(given.result.status, 0) << given.result.out;
    EXPECT_EQ(given.output, withFile.output);
    EXPECT_EQ(given.result.lines, withFile.result.lines);
  }
}

TEST(LinkSettingsE2eTest, ListingWithAutoListsWhatTheConfigurationFileLists) {
  support::TempDir dir;
  fs::copy(kSamples / "house.pci", dir / "house.pci");
  // Runs before TAVO.CFG is copied into the folder, so the listing can rest only on the guess.
  const auto guessed = support::run_tavo(dir.path(), {"house.pci", "/LIST", "/AUTO"});
  fs::copy(kSamples / "TAVO.CFG", dir / "TAVO.CFG");
  const auto withFile = support::run_tavo(dir.path(), {"house.pci", "/LIST"});
  ASSERT_EQ(withFile.status, 0) << withFile.out;
  EXPECT_EQ(guessed.status, 0) << guessed.out;
  EXPECT_EQ(guessed.lines, replace_echo(withFile.lines, kGuessLines));
}

TEST(LinkSettingsE2eTest, TheSavedLinesAreAConfigurationFileForTheSameRun) {
  support::TempDir dir;
  fs::copy(kSamples / "house.pci", dir / "house.pci");
  const auto guessed = support::run_tavo(dir.path(), {"house.pci", "/AUTO", "/FMT=HPGL", "/FILE=auto.hpgl"});
  ASSERT_EQ(guessed.status, 0) << guessed.out;
  const auto first = std::find(guessed.lines.begin(), guessed.lines.end(), kGuessLines[5]);
  // Has to hold before the loop, which steps on from `first`; from the end of the list that would
  // be out of range.
  ASSERT_NE(first, guessed.lines.end());
  std::string saved;
  // Takes the six lines after the announcement, first + 1 to first + 6: the title line and the
  // five values, just as a user would save them.
  for (auto it = first + 1; it != first + 7; ++it) saved += *it + "\n";
  support::write_file(dir / "TAVO.CFG", saved);

  // Without /AUTO or /CFG= the settings have to come from the file just saved.
  const auto withSaved = support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL", "/FILE=saved.hpgl"});
  EXPECT_EQ(withSaved.status, 0) << withSaved.out;
  EXPECT_EQ(support::read_file(dir / "saved.hpgl"), support::read_file(dir / "auto.hpgl"));
  // /AUTO does not read the configuration file, even a broken one.
  support::write_file(dir / "TAVO.CFG", "broken\nX\n");
  const auto again = support::run_tavo(dir.path(), {"house.pci", "/AUTO", "/FMT=HPGL", "/FILE=again.hpgl"});
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(support::read_file(dir / "again.hpgl"), support::read_file(dir / "auto.hpgl"));
}

std::string random_text(std::size_t n) {
  // The fixed seed repeats the same bytes from run to run, so a failure can be reproduced.
  std::mt19937 random(14);
  // The distribution is over int, as the standard doesn't allow character types here; each value
  // is cast to char afterwards.
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out(n, '\0');
  for (auto& c : out) c = static_cast<char>(byte(random));
  return out;
}

TEST(LinkSettingsE2eTest, FilesThatAreNoPlotStopBeforeAnythingIsWritten) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a PNG picture", support::read_file(kSource / "docs/preview-house.png")},
      {"the README", support::read_file(kSource / "README.md")},
      {"random bytes", random_text(100000)},
      {"an empty file", ""},
  };
  for (const auto& c : cases) {
    for (const auto* format : {"/FMT=HPGL", "/FMT=EPS", "/FMT=PCL5"}) {
      SCOPED_TRACE(std::string(c.name) + " " + format);
      support::TempDir dir;
      support::write_file(dir / "plot.pci", c.bytes);
      // TAVOTMP gives the scratch file a name in the test folder, where the count below would
      // notice it if it were left behind.
      const auto r = support::run_tavo(dir.path(), {"plot.pci", format, "/FILE=out.bin", "/AUTO"},
                                       {{"TAVOTMP", "vectors.tmp"}});
      EXPECT_EQ(r.status, 1);
      // The comparison covers the whole console, so no guessed settings may be printed before the
      // stop.
      EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "",
                                  "No link settings decode the plot file: it may not be a PCI plot file",
                                  "STOP [TAVO]"}));
      // A leftover out.bin or vectors.tmp would raise the count to 2.
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
          << "only the plot file is left";
    }
  }
}

TEST(LinkSettingsE2eTest, AMissingPlotFileIsReportedAsWithoutAuto) {
  support::TempDir dir;
  const auto r = support::run_tavo(dir.path(), {"none.pci", "/AUTO", "/FMT=HPGL", "/FILE=out.hpgl"});
  EXPECT_EQ(r.status, 1);
  // The plot name appears in upper case, followed by the system's own text for a missing file. The
  // message about undecodable settings must not take its place.
  EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", "Open error PCI plot file NONE.PCI",
                              "No such file or directory", "STOP [TAVO]"}));
  // As in every run, the output was opened before the plot file; a run that stops leaves none.
  EXPECT_FALSE(fs::exists(dir / "out.hpgl"));
}

TEST(LinkSettingsE2eTest, SettingsThatDecodeAsWellAreNamed) {
  // One message ending with END OF PLOT at bias 50 ("A"), the characters before it summing to
  // what makes "A" their checksum: read with or without a checksum, every byte decodes.
  constexpr int kBias = 50;
  support::Framing framing;
  support::Message m;
  // Tries move lengths d = 1, 2, 3 and so on until the checksum of the message so far equals the
  // END OF PLOT character. The loop has no upper bound and relies on some d fitting.
  for (int d = 1;; ++d) {
    m = support::Message();
    m.search_address(1).pen_select(1).pen_down().delta(d, 0);
    std::vector<int> codes;
    // The checksum is taken over the characters as sent, which are the values plus the bias.
    for (const int v : m.values()) codes.push_back(v + kBias);
    // END OF PLOT is value 15, so at bias 50 its character is 65, "A".
    if (support::checksum_character(kBias, codes) == 15 + kBias) break;
  }
  // Added only after the search, since the checksum has to cover just the characters before it.
  m.end_of_plot();
  support::TempDir dir;
  support::write_file(dir / "plot.pci", support::PciFile(framing).message(m, kBias).bytes());
  const auto r = support::run_tavo(dir.path(), {"plot.pci", "/AUTO", "/LIST"});
  EXPECT_EQ(r.status, 0) << r.out;
  // The two candidates differ in the fourth value alone, the checksum: F is named as the
  // alternative and T is taken.
  const Strings expected{"Not certain: these settings decode the plot file as well, with other vectors:",
                         "  /CFG=1;2;3;F;T", "Taken: /CFG=1;2;3;T;T (give /CFG= to choose)"};
  // The three lines must follow each other directly, but may stand anywhere in the listing.
  EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), expected.begin(), expected.end()), r.lines.end()) << r.out;
}

TEST(LinkSettingsE2eTest, CfgNeedsNoConfigurationFileAndStopsOnWrongValues) {
  support::TempDir dir;
  fs::copy(kSamples / "house.pci", dir / "house.pci");
  // TAVOCFG naming a missing file is not looked at.
  auto r = support::run_tavo(dir.path(), {"house.pci", "/LIST", "/CFG=1;2;3;T;T"}, {{"TAVOCFG", "none.cfg"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(r.contains_line("Using configuration file none.cfg")) << r.out;

  // The third value, 40, is the EOM character and is refused with the wording used for a
  // configuration file; the run then stops without leaving an output file.
  r = support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL", "/FILE=out.hpgl", "/CFG=1;2;40;T;T"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", "Wrong EOM value in configuration file", "STOP [TAVO]"}));
  EXPECT_FALSE(fs::exists(dir / "out.hpgl"));
}

}  // namespace
