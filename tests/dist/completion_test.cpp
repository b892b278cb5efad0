// The shell completions, sourced into a non-interactive bash and into fish: switches, options,
// format names after /FMT= and -f, paper sizes and plot files; every switch and option of the
// help text is offered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/help_names.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const fs::path kCompletion = fs::path(TAVO_SOURCE_DIR) / "dist" / "completion";

// Returns the lines sorted by byte value, each cut at its first tab, where fish puts a
// description. The expected lists must be in the same order: HOUSE2.PCI before house.pci, and
// ESCP9+ before ESCP9-.
Strings split(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\t')));
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A folder with plot files and others to complete.
struct Folder {
  support::TempDir dir;
  Folder() {
    // The names cover an extension in either case, a picture, an unrelated file and a folder. A
    // bare argument is offered only the plot files and the folder, while the output options also
    // get the picture.
    for (const char* name : {"house.pci", "HOUSE2.PCI", "house.png", "notes.txt"}) support::write_file(dir / name, std::string("x"));
    fs::create_directory(dir / "plots");
  }
};

// What bash offers for the command line `line`, split into `words` as bash splits them (at
// blanks, "=" and ":"), the cursor at the end.
Strings bash_completion(const fs::path& dir, const std::string& line, const Strings& words) {
  // A shell started with -c does no completion by itself, so the script sets the COMP_ variables
  // that bash would set, calls _tavo and prints COMPREPLY one entry a line. The line and the words
  // are quoted for this script, and the whole script is quoted again for the outer shell.
  std::string script = "source " + support::quoted((kCompletion / "tavo.bash").string()) + "; COMP_LINE=" +
                       support::quoted(line) + "; COMP_POINT=${#COMP_LINE}; COMP_WORDS=(";
  for (const auto& w : words) script += support::quoted(w) + " ";
  // The last word is the one being completed, so a line ending in a blank needs an empty last
  // word. With no candidates printf still writes one empty line, and the result is a list holding
  // one empty string.
  script += "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tavo; printf '%s\\n' \"${COMPREPLY[@]}\"";
  // Startup files are left out so that a user's own completions cannot change the result. The cd
  // matters because file names are completed relative to the current folder.
  const auto r = support::shell("cd " + support::quoted(dir.string()) + " && bash --norc --noprofile -c " +
                                support::quoted(script));
  EXPECT_EQ(r.status, 0) << r.out;
  return split(r.out);
}

// fish splits the line itself, so no word list is needed; complete -C prints the candidates for
// it.
Strings fish_completion(const fs::path& dir, const std::string& line) {
  const std::string script = "source " + support::quoted((kCompletion / "tavo.fish").string()) + "; complete -C " +
                             support::quoted(line);
  const auto r = support::shell("cd " + support::quoted(dir.string()) + " && fish --no-config -c " + support::quoted(script));
  EXPECT_EQ(r.status, 0) << r.out;
  return split(r.out);
}

// The formats that start with P, expected for a typed lower-case p and so showing that case is
// ignored.
const Strings kPdfLike{"PCI", "PCL", "PCL4", "PCL5", "PCL5+", "PDF", "PNG", "PS"};

TEST(BashCompletion, CompletesSwitchesValuesOptionsAndPlotFiles) {
  Folder f;
  // bash_completion calls _tavo directly, so this checks separately that _tavo is the function
  // registered for the command.
  const auto registered = support::shell("bash --norc --noprofile -c " +
                                         support::quoted("source " + support::quoted((kCompletion / "tavo.bash").string()) +
                                                         "; complete -p tavo"));
  EXPECT_EQ(registered.out, "complete -F _tavo tavo\n");
  // bash replaces only the current word. After "/FMT=" that word is "=", so the candidates begin
  // with "="; once a letter follows, the letter is the word and the candidates are bare names.
  struct Case {
    const char* line;
    Strings words;
    Strings want;
  } cases[] = {
      {"tavo /F", {"tavo", "/F"}, {"/FILE=", "/FMT="}},
      {"tavo /fmt=p", {"tavo", "/fmt", "=", "p"}, kPdfLike},
      {"tavo /FMT=ESCP2", {"tavo", "/FMT", "=", "ESCP2"}, {"ESCP24", "ESCP24+"}},
      {"tavo /FMT:sv", {"tavo", "/FMT", ":", "sv"}, {"SVG"}},
      {"tavo /FMT=", {"tavo", "/FMT", "="}, {"=960", "=BJ300", "=BJ300+", "=CCRF", "=DXF", "=EPS", "=ESCP24", "=ESCP24+",
                                            "=ESCP9", "=ESCP9+", "=ESCP9-", "=HPGL", "=HPGL2", "=MAP", "=PCI", "=PCL",
                                            "=PCL4", "=PCL5", "=PCL5+", "=PDF", "=PNG", "=PS", "=SCRN", "=SCRNI",
                                            "=SCRNM", "=SVG", "=VIEW"}},
      {"tavo -f p", {"tavo", "-f", "p"}, kPdfLike},
      {"tavo --format=p", {"tavo", "--format", "=", "p"}, kPdfLike},
      {"tavo /PAPER=a", {"tavo", "/PAPER", "=", "a"}, {"A2", "A3", "A4"}},
      {"tavo --paper=F", {"tavo", "--paper", "=", "F"}, {"FIT"}},
      {"tavo /SPECIAL=NO", {"tavo", "/SPECIAL", "=", "NO"}, {"NOINIT", "NOWINDOW"}},
      {"tavo --ver", {"tavo", "--ver"}, {"--version"}},
      {"tavo ", {"tavo", ""}, {"HOUSE2.PCI", "house.pci", "plots/"}},
      {"tavo h", {"tavo", "h"}, {"house.pci"}},
      {"tavo -o house.p", {"tavo", "-o", "house.p"}, {"house.pci", "house.png"}},
      {"tavo /FILE=house.pn", {"tavo", "/FILE", "=", "house.pn"}, {"house.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(bash_completion(f.dir.path(), c.line, c.words), c.want);
  }
}

TEST(FishCompletion, CompletesSwitchesValuesOptionsAndPlotFiles) {
  REQUIRE_TOOL("fish");
  Folder f;
  // fish replaces the whole argument after a slash switch, so the candidates repeat the switch as
  // typed: /fmt=sv gives /fmt=SVG. After --format= only the value is offered.
  struct Case {
    const char* line;
    Strings want;
  } cases[] = {
      {"tavo /F", {"/FILE=", "/FMT="}},
      {"tavo /fmt=sv", {"/fmt=SVG"}},
      {"tavo /PAPER=", {"/PAPER=A2", "/PAPER=A3", "/PAPER=A4", "/PAPER=FIT"}},
      {"tavo -f p", kPdfLike},
      {"tavo --format=sv", {"SVG"}},
      {"tavo ", {"HOUSE2.PCI", "house.pci", "plots/"}},
      {"tavo /FILE=house.pn", {"/FILE=house.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(fish_completion(f.dir.path(), c.line), c.want);
  }
}

// Every switch and option of the help text, as a completion offers it.
TEST(Completions, OfferEverySwitchAndOptionOfTheHelpText) {
  REQUIRE_TOOL("fish");
  Folder f;
  std::set<std::string> switches;
  std::set<std::string> options;
  // A leading slash marks a switch; the other names are options.
  for (const auto& n : support::help_names()) (n.starts_with("/") ? switches : options).insert(n);
  // Guards the loops below, which would pass without checking anything if the help text yielded no
  // names.
  ASSERT_TRUE(switches.contains("/SIZE=") && options.contains("--format="))
      << "the help text names no /SIZE= or --format=";
  const auto bashSwitches = bash_completion(f.dir.path(), "tavo /", {"tavo", "/"});
  const auto fishSwitches = fish_completion(f.dir.path(), "tavo /");
  for (const auto& s : switches) {
    EXPECT_TRUE(std::count(bashSwitches.begin(), bashSwitches.end(), s)) << "bash: " << s;
    EXPECT_TRUE(std::count(fishSwitches.begin(), fishSwitches.end(), s)) << "fish: " << s;
  }
  const auto bashOptions = bash_completion(f.dir.path(), "tavo -", {"tavo", "-"});
  const auto fishOptions = fish_completion(f.dir.path(), "tavo -");
  for (const auto& o : options) {
    EXPECT_TRUE(std::count(bashOptions.begin(), bashOptions.end(), o)) << "bash: " << o;
    // fish offers --format and takes the value after "=" or a blank.
    const auto bare = o.ends_with("=") ? o.substr(0, o.size() - 1) : o;
    EXPECT_TRUE(std::count(fishOptions.begin(), fishOptions.end(), bare)) << "fish: " << o;
  }
}

}  // namespace
