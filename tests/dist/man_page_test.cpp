// The manual page: mandoc finds nothing to report, it names every switch and option of the
// help text, and cmake --install puts it (with the completions and the desktop files) under
// the prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/help_names.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDist = fs::path(TAVO_SOURCE_DIR) / "dist";

TEST(ManPage, MandocReportsNothing) {
  REQUIRE_TOOL("mandoc");
  // The exit status is not checked, because messages about the index may affect it; the text left
  // after filtering decides.
  const auto lint = support::shell("mandoc -Tlint -Wall " + support::quoted((kDist / "tavo.1").string()));
  // The only lines let through are about this machine's manual index, not about the page.
  std::string findings;
  std::istringstream lines(lint.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("mandoc.db") == std::string::npos) findings += line + "\n";
  }
  EXPECT_EQ(findings, "");
}

TEST(ManPage, NamesEverySwitchAndOptionOfTheHelpText) {
  REQUIRE_TOOL("mandoc");
  // mandoc marks bold and underlined text by overstriking with backspaces, which would split the
  // names searched for; col -b removes them. The status checked below is that of col, the last
  // command of the pipe.
  const auto page = support::shell("mandoc -Tascii " + support::quoted((kDist / "tavo.1").string()) + " | col -b");
  ASSERT_EQ(page.status, 0) << page.out;
  const auto names = support::help_names();
  // Shows that the help text was really read, since the loop over its names would pass on an empty
  // set.
  for (const char* expected : {"/FMT=", "/OPEN", "/SIZE=", "/BATCH", "-f", "--format=", "-V", "--version"}) {
    EXPECT_TRUE(names.contains(expected)) << expected;
  }
  for (const auto& n : names) EXPECT_NE(page.out.find(n), std::string::npos) << n;
  // Headings, environment variables and the configuration file, which the help names do not have
  // to include.
  for (const char* section : {"ENVIRONMENT", "EXIT STATUS", "EXAMPLES", "FORMATS", "TAVOCL", "TAVOCFG", "TAVO_THREADS",
                              "TAVO_MAX_RECORDS", "SOURCE_DATE_EPOCH", "TAVO.CFG"}) {
    EXPECT_NE(page.out.find(section), std::string::npos) << section;
  }
}

TEST(Install, PutsTheManualTheCompletionsAndTheDesktopFilesUnderThePrefix) {
  support::TempDir prefix;
  // Installs from the finished build tree into a temporary prefix, so the system's own folders are
  // not touched.
  const auto install = support::shell(support::quoted(CMAKE_PROGRAM) + " --install " + support::quoted(TAVO_BUILD_DIR) +
                                      " --prefix " + support::quoted(prefix.path().string()));
  ASSERT_EQ(install.status, 0) << install.out;
  const struct {
    const char* installed;
    const char* source;
  } files[] = {
      {"share/man/man1/tavo.1", "tavo.1"},
      {"share/bash-completion/completions/tavo", "completion/tavo.bash"},
      {"share/fish/vendor_completions.d/tavo.fish", "completion/tavo.fish"},
      {"share/mime/packages/tavo.xml", "desktop/tavo.xml"},
      {"share/thumbnailers/tavo.thumbnailer", "desktop/tavo.thumbnailer"},
      {"share/applications/tavo.desktop", "desktop/tavo.desktop"},
  };
  EXPECT_TRUE(fs::exists(prefix / "bin/tavo"));
  // The bash file is installed under the bare command name, which is how bash-completion finds it
  // on demand.
  for (const auto& f : files) {
    SCOPED_TRACE(f.installed);
    ASSERT_TRUE(fs::exists(prefix / f.installed));
    // Compares the contents, so an old copy or one changed on the way fails even though the file
    // exists.
    EXPECT_EQ(support::read_file(prefix / f.installed), support::read_file(kDist / f.source));
  }
}

}  // namespace
