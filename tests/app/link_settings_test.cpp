// /CFG= and /AUTO on the command line, and the texts that hand guessed settings to the user:
// the /CFG= switch and the six lines of a configuration file, each read back.
#include "app/link_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/options.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"

namespace app {
namespace {

using core::Console;
using core::FatalStop;
using core::LinkSource;
using core::LinkValues;
using state::RunContext;
using Strings = std::vector<std::string>;

// Parses one command line and keeps what the tests look at: the context, the stopping routine if
// there was one, and the printed lines. The console has to be declared before ctx, since members
// are initialised in that order and ctx is built on the console.
struct Parse {
  Console console;
  RunContext ctx{console};
  std::optional<std::string> stopRoutine;
  Strings lines;

  explicit Parse(const Strings& args, const std::string& tavocl = "") {
    try {
      parse_options(ctx, args, tavocl);
    } catch (const FatalStop& stop) {
      stopRoutine = stop.routine();
    }
    console.finish();
    std::istringstream in(console.text());
    for (std::string line; std::getline(in, line);) {
      // Empty lines are dropped, so a test can compare a message without the blank line printed
      // around it.
      if (!line.empty()) lines.push_back(line);
    }
  }
};

// Writes the values in the order and form of /CFG=, for example 1;2;3;T;F, so that the tables can
// state them as one short text.
std::string text_of(const LinkValues& v) {
  return std::to_string(v.syncCount) + ";" + std::to_string(v.syncValue) + ";" + std::to_string(v.eomValue) + ";" +
         (v.checksumOn ? "T" : "F") + ";" + (v.xonXoffOrDirect ? "T" : "F");
}

TEST(LinkSettingsTest, CfgSwitchGivesTheFiveValues) {
  // The switch may be in either case and take ":" or "=", numbers may have a plus sign, and
  // logicals may be written T, TRUE or .TRUE.; all of them read back in the one form of text_of().
  const struct {
    const char* token;
    const char* values;  // as read back: syncs;sync;eom;checksum;protocol
  } cases[] = {
      {"/CFG=1;2;3;T;T", "1;2;3;T;T"},
      {"/cfg:2;22;31;f;f", "2;22;31;F;F"},
      {"/CFG=1;0;0;.TRUE.;.FALSE.", "1;0;0;T;F"},
      {"/CFG=+2;127;+3;TRUE;F", "2;127;3;T;F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    Parse p({"plot.pci", c.token});
    ASSERT_FALSE(p.stopRoutine) << p.lines.back();
    EXPECT_EQ(p.ctx.options.linkSource, LinkSource::CommandLine);
    EXPECT_EQ(text_of(p.ctx.options.link), c.values);
  }
}

TEST(LinkSettingsTest, CfgValuesAreCheckedWithTheConfigurationFileMessages) {
  const std::string kWrong = "No or wrong value in /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>";
  // A readable number out of range gives the message of the configuration file. A missing, empty,
  // extra or unreadable value, or blanks in place of the semicolons, gives the text with the
  // expected form.
  const struct {
    const char* token;
    std::string message;
  } cases[] = {
      {"/CFG=0;2;3;T;T", "Wrong number of syncs in configuration file"},
      {"/CFG=3;2;3;T;T", "Wrong number of syncs in configuration file"},
      {"/CFG=1;128;3;T;T", "Wrong sync value in configuration file"},
      {"/CFG=1;-1;3;T;T", "Wrong sync value in configuration file"},
      {"/CFG=1;2;32;T;T", "Wrong EOM value in configuration file"},
      // Each value is checked as soon as it is read: a wrong count before an unreadable rest.
      {"/CFG=3;X;Y;Z;W", "Wrong number of syncs in configuration file"},
      {"/CFG=1;2;3;YES;T", kWrong},
      {"/CFG=1;2;3;T", kWrong},
      {"/CFG=1;2;3;T;T;T", kWrong},
      {"/CFG=1;;3;T;T", kWrong},
      {"/CFG=", kWrong},
      {"/CFG=1 2 3 T T", kWrong},
      {"/CFG=1.5;2;3;T;T", kWrong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    Parse p({"plot.pci", c.token});
    EXPECT_EQ(p.stopRoutine, "TAVO");
    EXPECT_EQ(p.lines, (Strings{c.message}));
  }
}

TEST(LinkSettingsTest, TheFirstOfAutoAndCfgDecides) {
  // The values 1;0;0;F;F are those of a link that no switch has set. The second switch is truly
  // skipped: "/CFG=9" has too few values and would stop the run if it were read.
  const struct {
    const char* name;
    Strings args;
    std::string tavocl;
    LinkSource source;
    const char* values;
  } cases[] = {
      {"neither", {"plot.pci"}, "", LinkSource::ConfigurationFile, "1;0;0;F;F"},
      {"/AUTO", {"plot.pci", "/auto"}, "", LinkSource::Guess, "1;0;0;F;F"},
      {"/AUTO before /CFG=", {"plot.pci", "/AUTO", "/CFG=2;5;6;T;T"}, "", LinkSource::Guess, "1;0;0;F;F"},
      {"/CFG= before /AUTO", {"plot.pci", "/CFG=2;5;6;T;T", "/AUTO"}, "", LinkSource::CommandLine, "2;5;6;T;T"},
      {"a second /CFG= is not read", {"plot.pci", "/CFG=2;5;6;T;T", "/CFG=9"}, "", LinkSource::CommandLine,
       "2;5;6;T;T"},
      {"the command line wins over TAVOCL", {"plot.pci", "/CFG=1;2;3;F;T"}, "/AUTO", LinkSource::CommandLine,
       "1;2;3;F;T"},
      {"TAVOCL supplies the default", {"plot.pci"}, "/AUTO", LinkSource::Guess, "1;0;0;F;F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parse p(c.args, c.tavocl);
    ASSERT_FALSE(p.stopRoutine);
    EXPECT_EQ(p.ctx.options.linkSource, c.source);
    EXPECT_EQ(text_of(p.ctx.options.link), c.values);
  }
  // The switch has to match as a whole; a longer word that begins with /AUTO is refused.
  Parse p({"plot.pci", "/AUTOMATIC"});
  EXPECT_EQ(p.lines, (Strings{"Wrong command line parameter /AUTOMATIC"}));
}

// The entries cover both sync counts and both ends of the ranges for sync value and EOM. Tests
// below use the first three by index and with their exact text, so new entries belong at the end.
const state::ProtocolSettings kSettings[] = {
    {.syncCount = 1, .syncValue = 2, .eomValue = 3, .checksumOn = true, .xonXoffOrDirect = false},
    {.syncCount = 2, .syncValue = 0x16, .eomValue = 0x1F, .checksumOn = false, .xonXoffOrDirect = true},
    {.syncCount = 1, .syncValue = 0, .eomValue = 0, .checksumOn = false, .xonXoffOrDirect = false},
    {.syncCount = 2, .syncValue = 127, .eomValue = 13, .checksumOn = true, .xonXoffOrDirect = true},
};

// A field added to ProtocolSettings has to be added here as well, or the tests that read settings
// back would not notice its loss.
bool same(const state::ProtocolSettings& a, const state::ProtocolSettings& b) {
  return a.syncCount == b.syncCount && a.syncValue == b.syncValue && a.eomValue == b.eomValue &&
         a.checksumOn == b.checksumOn && a.xonXoffOrDirect == b.xonXoffOrDirect;
}

TEST(LinkSettingsTest, TheConfigurationLinesReadBackToTheSameSettings) {
  for (const auto& s : kSettings) {
    const auto lines = configuration_lines(s, "guessed from PLOT.PCI");
    SCOPED_TRACE(lines[1] + " / " + lines[2]);
    std::string text;
    // The lines are joined into a file text and read by the real reader. This also shows that it
    // takes the value at the start of each line and passes over the remark behind it.
    for (const auto& line : lines) text += line + "\n";
    Console console;
    RunContext ctx(console);
    std::istringstream in(text);
    read_configuration(ctx, in);
    EXPECT_TRUE(same(ctx.protocol, s));
    EXPECT_EQ(lines[0], "guessed from PLOT.PCI");
  }
  EXPECT_EQ(configuration_lines(kSettings[0], "c"),
            (std::array<std::string, 6>{"c", "1     number of sync characters", "2     sync value",
                                        "3     EOM character value", "T     checksum on every message",
                                        "F     XON/XOFF or controller in direct mode"}));
}

TEST(LinkSettingsTest, TheSwitchTextParsesBackToTheSameSettings) {
  for (const auto& s : kSettings) {
    const auto token = link_switch_text(s);
    SCOPED_TRACE(token);
    Parse p({"plot.pci", token});
    ASSERT_FALSE(p.stopRoutine);
    const auto& v = p.ctx.options.link;
    // The options hold the link in a type of their own, so its fields are copied into
    // ProtocolSettings before same() can compare them.
    EXPECT_TRUE(same(state::ProtocolSettings{.syncCount = v.syncCount,
                                             .syncValue = v.syncValue,
                                             .eomValue = v.eomValue,
                                             .checksumOn = v.checksumOn,
                                             .xonXoffOrDirect = v.xonXoffOrDirect},
                     s));
  }
  // The numbers are written in decimal: sync 0x16 becomes 22 and EOM 0x1F becomes 31, as /CFG=
  // reads them.
  EXPECT_EQ(link_switch_text(kSettings[1]), "/CFG=2;22;31;F;T");
}

// Hands a guess to take_link_settings() as an /AUTO run would, checks that its settings became
// those of the context, and returns the printed lines. Empty lines are kept here, unlike in Parse,
// because the expected output begins with one.
Strings take_lines(const decoder::LinkGuess& guess) {
  Console console;
  RunContext ctx(console);
  ctx.options.linkSource = LinkSource::Guess;
  // The name is needed because it appears in the comment line of the six lines to save.
  ctx.options.inputFileName = "PLOT.PCI";
  take_link_settings(ctx, guess);
  EXPECT_TRUE(same(ctx.protocol, guess.settings));
  console.finish();
  std::istringstream in(console.text());
  Strings lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(LinkSettingsTest, AGuessIsEchoedWithItsConfigurationLinesAndRivals) {
  const Strings kSettingLines{
      "",
      "Link settings guessed from the plot file (/AUTO):",
      "Sync sequence: 02h",
      "EOM character: 03h",
      "Checksum:      On",
      "Protocol:      Hardwire, ENQ/ACK or Software",
      "The same as TAVO.CFG (save these six lines to skip the guess):",
      "link settings guessed by tavo /AUTO from PLOT.PCI",
      "1     number of sync characters",
      "2     sync value",
      "3     EOM character value",
      "T     checksum on every message",
      "F     XON/XOFF or controller in direct mode",
  };
  EXPECT_EQ(take_lines({.settings = kSettings[0], .rivals = {}}), kSettingLines);

  // Rivals only add lines after the usual ones: a heading, one switch text for each rival, and the
  // settings that were taken.
  Strings withRivals = kSettingLines;
  withRivals.insert(withRivals.end(), {"Not certain: these settings decode the plot file as well, with other vectors:",
                                       "  /CFG=2;22;31;F;T", "  /CFG=1;0;0;F;F",
                                       "Taken: /CFG=1;2;3;T;F (give /CFG= to choose)"});
  EXPECT_EQ(take_lines({.settings = kSettings[0], .rivals = {kSettings[1], kSettings[2]}}), withRivals);

  // Past eight rivals the rest are counted.
  decoder::LinkGuess many{.settings = kSettings[0], .rivals = {}};
  // The 11 rivals have EOM 0 to 10. Eight are listed, so the last one shown has EOM 7 and 3 are
  // left to count. The fields not named here print as F;F.
  for (std::uint8_t eom = 0; eom < 11; ++eom) many.rivals.push_back({.syncCount = 1, .syncValue = 5, .eomValue = eom});
  const auto lines = take_lines(many);
  // The 11 added lines are the heading, eight rivals, the count of the rest and the "Taken:" line.
  // With the heading at offset 0, the eighth rival is at offset 8 and the count at 9.
  ASSERT_EQ(lines.size(), kSettingLines.size() + 11);
  EXPECT_EQ(lines[kSettingLines.size() + 8], "  /CFG=1;5;7;F;F");
  EXPECT_EQ(lines[kSettingLines.size() + 9], "  and 3 more");
}

}  // namespace
}  // namespace app
