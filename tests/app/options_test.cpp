// The option parser on a memory console: tokens, the switch table, the checks after the
// last token, and the small routines it uses.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "tests/support/usage_text.h"

namespace {

using Strings = std::vector<std::string>;

// The lines a memory console holds once finished (the first SCRL leaves an empty line
// before the first message; the banner stands there in a real run).
Strings console_lines(core::Console& console) {
  // The console is finished before its text is read, so this helper belongs after the code under
  // test has returned or stopped; nothing more should be printed to that console afterwards.
  console.finish();
  std::istringstream in(console.text());
  Strings lines;
  // Reading by lines drops the line ends and gives no extra entry for a final one. Blanks at the
  // end of a line stay, so the comparisons below see them.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Just one leading empty line goes. A second would remain and fail the comparison, and a console
  // that printed nothing yields an empty list, which is how rows without messages are written.
  if (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

// One parse: the options and transform it left, the lines it printed, and the stop if any.
struct Parse {
  // The console must be declared before the context: members are built in the order of
  // declaration, and the context is constructed from the console.
  core::Console console;
  state::RunContext ctx{console};
  // Stays false when the parser throws, since the assignment never completes. False without a stop
  // routine therefore means that the parser returned early, as it does after the usage text; false
  // with one means an error stop.
  bool parsed = false;
  std::optional<std::string> stopRoutine;
  Strings lines;

  // The whole parse runs inside the constructor, so a test just declares a Parse and looks at its
  // members. The TAVOCL text comes in as an argument and is empty unless a row gives one.
  Parse(const Strings& args, const std::string& tavocl = "") {
    try {
      parsed = app::parse_options(ctx, args, tavocl);
    } catch (const core::FatalStop& stop) {
      // The stop is kept as data and not passed on, so a test can check the routine's name
      // together with the lines printed before the throw.
      stopRoutine = stop.routine();
    }
    // Collected after the try block, so the messages are there whether the parse returned or
    // stopped. From here on this console is finished, and a test that wants to print more needs
    // another one.
    lines = console_lines(console);
  }
};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }
// Needed beside repeat() for characters of more than one byte: a single char cannot hold the two
// bytes of a UTF-8 letter.
std::string repeatText(const std::string& text, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += text;
  return out;
}

const Strings& kUsage = support::kUsageLines;

// Tokens come from shell words that may themselves hold commas and quotes. A comma right after
// another marks an empty place and gives a blank token, while a comma at the very start or end
// adds none: "a,,b" gives three tokens but ",a," just one. A closing quote also ends its token,
// which is why "x,y" in quotes followed by z gives two.
TEST(CommandLineTokensTest, SplitsShellWordsByTheDosRules) {
  Strings sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back("T" + std::to_string(i));
  // T0 to T14: the limit drops T15 whether the sixteen arrive as separate words or as one word
  // split at its commas, so both rows share this result.
  Strings fifteen(sixteen.begin(), sixteen.begin() + 15);
  // 110 characters, well past the 60 at which the parser later cuts names. Tokens must leave here
  // uncut, because the file path is taken in full length from them.
  const std::string longPath = "/data/" + repeat('p', 100) + ".pci";
  struct Case {
    const char* name;
    Strings args;
    Strings want;
  } cases[] = {
      {"plain words", {"plot.pci", "/FMT=PS"}, {"plot.pci", "/FMT=PS"}},
      {"commas separate", {"plot.pci,/FMT=PS,/LIST"}, {"plot.pci", "/FMT=PS", "/LIST"}},
      {"empty place between commas", {"a,,b"}, {"a", "", "b"}},
      {"blanks around a comma are skipped", {"a", ",", "b"}, {"a", "b"}},
      {"comma pair across words", {"a,", ",b"}, {"a", "", "b"}},
      {"blank between two commas", {"a", ",", ",", "b"}, {"a", "", "b"}},
      {"leading and trailing commas", {",a,"}, {"a"}},
      {"double quotes", {"\"x,y\"z"}, {"x,y", "z"}},
      {"single quotes", {"'a,b',c"}, {"a,b", "c"}},
      {"unclosed quote runs to the end of the word", {"'abc", "d"}, {"abc", "d"}},
      {"empty quotes give a blank token", {"''"}, {""}},
      {"a word with a blank stays whole", {"my plot,1.pci", "/FILE=a b"}, {"my plot,1.pci", "/FILE=a b"}},
      {"a quote inside a token is text", {"ab\"c"}, {"ab\"c"}},
      {"only the first fifteen words", sixteen, fifteen},
      {"only the first fifteen tokens of commas", {"T0,T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15"},
       fifteen},
      {"long tokens are kept whole", {longPath}, {longPath}},
      {"empty word", {""}, {}},
      {"a lone comma", {","}, {}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing whole vectors also compares their lengths, so a blank token that is lost or added
    // fails the row.
    EXPECT_EQ(app::command_line_tokens(c.args), c.want);
  }
}

// TAVOCL follows simpler rules than the command line: blanks alone separate, commas and quotes are
// ordinary text, and the limits are ten words and 128 characters.
TEST(CommandLineTokensTest, TavoclWordsAreBlankSeparated) {
  const std::string words12 = "W0 W1 W2 W3 W4 W5 W6 W7 W8 W9 W10 W11";
  // The leading blanks count toward the limit. 120 blanks and the nine characters of the switch
  // make 129, so just the final L is lost and the token becomes /FMT=HPG.
  const std::string cut = repeat(' ', 120) + "/FMT=HPGL";  // the 128th character is the G
  struct Case {
    const char* name;
    std::string tavocl;
    Strings want;
  } cases[] = {
      {"two words", "/FMT=PS  /STEPS=1016", {"/FMT=PS", "/STEPS=1016"}},
      {"commas and quotes are text", " a,b 'c d' ", {"a,b", "'c", "d'"}},
      {"at most ten words", words12, {"W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8", "W9"}},
      {"only 128 characters are read", cut, {"/FMT=HPG"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::tavocl_tokens(c.tavocl), c.want);
  }
  // Command line tokens come first and TAVOCL tokens after them. This order matters: for switches
  // where the first one given counts, it is what lets the command line win over TAVOCL.
  EXPECT_EQ(app::collect_tokens(Strings{"x,y"}, "/LIST"), (Strings{"x", "y", "/LIST"}));
}

// The other tests rely on these values: a row that expects a setting to be ignored usually checks
// that the default listed here is still in place.
TEST(ParseOptionsTest, DefaultsForAFileNameAlone) {
  Parse p({"plot.pci"});
  ASSERT_TRUE(p.parsed);
  EXPECT_TRUE(p.lines.empty());
  const auto& o = p.ctx.options;
  // One token fills two fields: the name is in upper case, the path keeps the letters as typed. On
  // a file system that tells cases apart, only the typed form finds the file.
  EXPECT_EQ(o.inputFileName, "PLOT.PCI");
  EXPECT_EQ(o.inputFilePath, "plot.pci");
  EXPECT_EQ(o.outputFormat, core::OutputFormat::SCRN);
  // The format has a default, so its value alone cannot show whether the user chose it; the
  // separate flag does.
  EXPECT_FALSE(o.formatGiven);
  EXPECT_EQ(o.stepsPerInch, 2032);
  EXPECT_EQ(o.scaleX, 1.0f);
  EXPECT_EQ(o.scaleY, 1.0f);
  EXPECT_EQ(o.extraRotation, 0);
  EXPECT_FALSE(o.mirrorX || o.mirrorY);
  EXPECT_EQ(o.paperSize, "A4");
  EXPECT_EQ(o.resolutionX, 400);
  EXPECT_EQ(o.resolutionY, 400);
  EXPECT_EQ(o.plotterModelName, "67400/68400 series");
  // The index is the pen in the plot, 0 to 8, and the value is the output pen. Pens 0 and 1 both
  // start out on output pen 1, the others on their own number.
  EXPECT_EQ(o.penMap, (std::array<std::int32_t, 9>{1, 1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(o.penDotWidth, (std::array<std::int32_t, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_FALSE(o.listOnly || o.mergePlots || o.dotOnPenDown || o.overwriteOutput || o.outputFileGiven);
  EXPECT_FALSE(o.failBuffer || o.penUps || o.noInit || o.ignoreRaster || o.noWindow || o.solidLines);
}

TEST(ParseOptionsTest, EmptyCommandLineOrHelpPrintsTheUsage) {
  // A copy of the usage lines, extended by the help lines, so kUsage itself stays unchanged for
  // the rows that expect the short text. Both lists outlive the table, whose rows only refer to
  // them.
  Strings help = kUsage;
  help.insert(help.end(), support::kHelpLines.begin(), support::kHelpLines.end());
  struct Case {
    const char* name;
    Strings args;
    std::string tavocl;
    const Strings& lines;  // the usage text alone, or with the lines --help adds
  } cases[] = {
      {"no arguments", {}, "", kUsage},
      {"TAVOCL alone does not count", {}, "plot.pci /FMT=PS", kUsage},
      {"a lone comma", {","}, "", kUsage},
      {"--help", {"--help"}, "", help},
      {"-h", {"-h"}, "", help},
      {"/?", {"/?"}, "", help},
      {"help after a file name", {"plot.pci", "/?"}, "", help},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parse p(c.args, c.tavocl);
    EXPECT_FALSE(p.parsed);
    // Usage and help end the parse by a plain false return, not by a stop. A caller has to handle
    // this outcome apart from the error stops.
    EXPECT_FALSE(p.stopRoutine);
    EXPECT_EQ(p.lines, c.lines);
    // Holds even where plot.pci was typed before /? or stands in TAVOCL: a parse that ends in the
    // usage text leaves no file name behind.
    EXPECT_TRUE(p.ctx.options.inputFileName.empty());
  }
}

// Switches that parse: each row checks the fields it is about and the lines printed.
TEST(ParseOptionsTest, SwitchesSetTheirFields) {
  using Check = std::function<void(const state::RunContext&)>;
  using core::OutputFormat;
  // 104 characters, longer than the 60 kept of a token for names, so the row can tell the cut name
  // from the uncut path.
  const std::string longName = repeat('a', 100) + ".pci";
  // Fourteen switches and plot.pci make fifteen tokens, so /FMT=XYZ is the sixteenth. If it were
  // read, its unknown keyword would stop the parse; the row passes only because it is merely
  // named.
  Strings fifteenThenBad(14, "/LIST");
  fifteenThenBad.push_back("plot.pci");
  fifteenThenBad.push_back("/FMT=XYZ");
  // Fourteen switches and the file name p fill the fifteen places. The four tokens after them go
  // into the warning: the blank one and the one with a blank inside are quoted, and the escape
  // byte is shown as ^[ so that it cannot act on a terminal.
  Strings manyThenTail(14, "/LIST");
  for (const char* tail : {"p", "/FILE=OUT.HPG", ",,", "two words", "/OPEN\x1b[2J"}) manyThenTail.push_back(tail);
  // Forty letters of two bytes, 80 bytes in all. With an "a" in front, a cut at 60 bytes would
  // leave 59 for the letters and split the thirtieth, so 29 whole letters are kept and the name
  // has 59 bytes.
  const std::string utf8Tail = repeatText("\xC3\xA4", 40);
  struct Case {
    const char* name;
    Strings args;
    std::string tavocl;
    Strings lines;
    // Each row brings its own check, as the rows look at different fields. It receives the whole
    // context because some switches also write to the transform, not just to the options.
    Check check;
  } cases[] = {
      {"lower case switch, upper case file name", {"plot.pci", "/fmt=hpgl"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_EQ(c.options.outputFormat, core::OutputFormat::HPGL);
         EXPECT_TRUE(c.options.formatGiven);
         EXPECT_EQ(c.options.inputFileName, "PLOT.PCI");
       }},
      {"colon instead of equals", {"p", "/FMT:PCL5+", "/SCALE:2"}, "", {},
       [](const state::RunContext& c) {
         // The plus sign belongs to the keyword. Both separators work alike, so a row may use
         // either.
         EXPECT_EQ(c.options.outputFormat, core::OutputFormat::PCL5PLUS);
         EXPECT_EQ(c.options.scaleX, 2.0f);
       }},
      {"command line beats TAVOCL, TAVOCL fills the rest", {"plot.pci", "/FMT=HPGL"}, "/FMT=PS /STEPS=1016", {},
       [](const state::RunContext& c) {
         // The tokens arrive as plot.pci, /FMT=HPGL, /FMT=PS, /STEPS=1016. The format is already
         // set when /FMT=PS comes up, so that is passed over, while the step size is still free
         // and takes 1016.
         EXPECT_EQ(c.options.outputFormat, core::OutputFormat::HPGL);
         EXPECT_EQ(c.options.stepsPerInch, 1016);
       }},
      {"file name from TAVOCL", {"/LIST"}, "plot.pci", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.inputFilePath, "plot.pci"); }},
      {"second file name ignored, with a warning", {"first.pci", "second.pci"}, "",
       {"Plot file ignored: SECOND.PCI - use /BATCH to convert several files"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.inputFileName, "FIRST.PCI"); }},
      {"blank token does not take the file name", {",,", "plot.pci"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.inputFileName, "PLOT.PCI"); }},
      {"absolute path", {"/data/Plots/x.pci", "/FMT=PS", "/FILE=/tmp/Out.ps"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_EQ(c.options.inputFileName, "/DATA/PLOTS/X.PCI");
         EXPECT_EQ(c.options.inputFilePath, "/data/Plots/x.pci");
         EXPECT_EQ(c.options.outputFileName, "/TMP/OUT.PS");
         EXPECT_EQ(c.options.outputFilePath, "/tmp/Out.ps");
       }},
      {"absolute path with its second slash beyond 60 characters", {"/" + repeat('d', 70) + "/x.pci"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.inputFilePath, "/" + repeat('d', 70) + "/x.pci"); }},
      {"trailing blanks are not part of the name", {"my plot.pci  "}, "", {},
       [](const state::RunContext& c) {
         // Only the name loses the trailing blanks; the path keeps them, since a file name on disk
         // may really end in blanks.
         EXPECT_EQ(c.options.inputFileName, "MY PLOT.PCI");
         EXPECT_EQ(c.options.inputFilePath, "my plot.pci  ");
       }},
      {"long names: the path stays whole, the name is cut with its 60-character token",
       {longName, "/FMT=HPGL", "/FILE=" + longName}, "", {},
       [longName](const state::RunContext& c) {
         EXPECT_EQ(c.options.inputFilePath, longName);
         EXPECT_EQ(c.options.inputFileName, repeat('A', 60));
         EXPECT_EQ(c.options.outputFilePath, longName);
         // The 60 characters are counted on the whole token. The six of "/FILE=" use up part of
         // them, which leaves 54 for the output name, while an input name has no prefix and gets
         // all 60.
         EXPECT_EQ(c.options.outputFileName, repeat('A', 54));
       }},
      {"a sixteenth token is not read, but named", fifteenThenBad, "",
       {"Too many command line parameters - ignored: /FMT=XYZ"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.outputFormat, core::OutputFormat::SCRN); }},
      {"every ignored token is named, blank ones in quotes, in visible form", manyThenTail, "",
       {"Too many command line parameters - ignored: /FILE=OUT.HPG \"\" \"two words\" /OPEN^[[2J"},
       [](const state::RunContext& c) {
         // Being named in the warning has no other effect: neither the /FILE= nor the /OPEN token
         // beyond the limit may change an option.
         EXPECT_FALSE(c.options.outputFileGiven);
         EXPECT_FALSE(c.options.overwriteOutput);
       }},
      {"a second slash before = or : makes a path of a switch-like token",
       {"/opendata/x.pci", "/FMT=HPGL", "/FILE=/open/out.hpgl"}, "", {},
       [](const state::RunContext& c) {
         // /OPEN accepts extra letters after it, so /opendata would match as a switch. The second
         // slash, found before any = or :, is what turns the token into a file name and leaves
         // overwriting off.
         EXPECT_FALSE(c.options.overwriteOutput);
         EXPECT_EQ(c.options.inputFilePath, "/opendata/x.pci");
         EXPECT_EQ(c.options.inputFileName, "/OPENDATA/X.PCI");
         EXPECT_EQ(c.options.outputFilePath, "/open/out.hpgl");
       }},
      {"a slash after = or : leaves the switch", {"p", "/OPEN=/x", "/FILE:/tmp/y", "/FMT=PS"}, "", {},
       [](const state::RunContext& c) {
         // Here the slash comes after the = and so belongs to the value. /OPEN still counts as the
         // switch, and the input file remains p.
         EXPECT_TRUE(c.options.overwriteOutput);
         EXPECT_EQ(c.options.inputFilePath, "p");
         EXPECT_EQ(c.options.outputFilePath, "/tmp/y");
       }},
      {"a name cut at 60 bytes keeps whole UTF-8 characters", {"a" + utf8Tail}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.inputFileName, "A" + repeatText("\xC3\xA4", 29)); }},
      {"/FMT=EPS merges", {"p", "/FMT=EPS"}, "", {},
       [](const state::RunContext& c) { EXPECT_TRUE(c.options.mergePlots); }},
      {"second /FMT= is not even checked", {"p", "/FMT=PS", "/FMT=XYZ"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.outputFormat, core::OutputFormat::PS); }},
      {"flags", {"p", "/LIST", "/MERGE", "/DOTS", "/OPENNOW", "/LIST"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_TRUE(c.options.listOnly);
         EXPECT_TRUE(c.options.mergePlots);
         EXPECT_TRUE(c.options.dotOnPenDown);
         // Set by /OPENNOW: this switch is matched by its beginning. /LIST and /MERGE must match
         // as a whole, and /LISTING is an error in the table of stops below.
         EXPECT_TRUE(c.options.overwriteOutput);
       }},
      {"output file", {"p", "/FMT=HPGL", "/file=Out.hpgl", "/FILE=other"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_TRUE(c.options.outputFileGiven);
         // The first /FILE= counts and the second is passed over without a message. As with the
         // input file, the name is in upper case and the path as typed.
         EXPECT_EQ(c.options.outputFileName, "OUT.HPGL");
         EXPECT_EQ(c.options.outputFilePath, "Out.hpgl");
       }},
      {"/ROT=-90", {"p", "/ROT=-90"}, "", {},
       [](const state::RunContext& c) {
         // Angles are rounded to whole degrees and then brought into 0 to 359: -90 becomes 270,
         // 450 becomes 90, and -0.5 rounds to -1 and ends as 359.
         EXPECT_EQ(c.options.extraRotation, 270);
         EXPECT_TRUE(c.options.rotationGiven);
         // The angle is kept in both the options and the transform, and the two must agree.
         EXPECT_EQ(c.transform.extraRotation, 270);
       }},
      {"/ROT=450", {"p", "/ROT=450"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.transform.extraRotation, 90); }},
      {"/ROT=89.5 rounds half away from zero", {"p", "/ROT=89.5"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.extraRotation, 90); }},
      {"/ROT=-0.5", {"p", "/ROT=-0.5"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.extraRotation, 359); }},
      {"/ROT= reads nine characters", {"p", "/ROT=000000090123"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.extraRotation, 90); }},
      {"/ROT= unreadable is 0", {"p", "/ROT=abc"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.extraRotation, 0); }},
      {"/ROT= huge stays in range", {"p", "/ROT=-1E30"}, "", {},
       [](const state::RunContext& c) {
         // Only the range is checked. At this size neighbouring floating-point values lie far more
         // than a full turn apart, so no particular angle would mean anything.
         EXPECT_GE(c.options.extraRotation, 0);
         EXPECT_LE(c.options.extraRotation, 359);
       }},
      {"/SCALE=2", {"p", "/SCALE=2"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_EQ(c.options.scaleX, 2.0f);
         // A single factor applies to both axes; two factors are separated by a semicolon, as in
         // the next row.
         EXPECT_EQ(c.options.scaleY, 2.0f);
         EXPECT_TRUE(c.options.scaleGiven);
       }},
      {"/SCALE=0.9985;1.0", {"p", "/SCALE=0.9985;1.0", "/SCALE=0"}, "", {},
       [](const state::RunContext& c) {
         // The row also carries a second /SCALE=0. Alone that would stop the parse, but once a
         // scale is set the later value is not even examined.
         EXPECT_EQ(c.options.scaleX, 0.9985f);
         EXPECT_EQ(c.options.scaleY, 1.0f);
       }},
      {"/STEPS=100", {"p", "/STEPS=100"}, "", {"Illegal step size - substituting 2032 steps"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 2032); }},
      {"/STEPS=10161", {"p", "/STEPS=10161"}, "", {"Illegal step size - substituting 2032 steps"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 2032); }},
      {"/STEPS= unreadable", {"p", "/STEPS=fast"}, "", {"Illegal step size - substituting 2032 steps"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 2032); }},
      {"/STEPS= huge", {"p", "/STEPS=1E20"}, "", {"Illegal step size - substituting 2032 steps"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 2032); }},
      {"/STEPS=200", {"p", "/STEPS=200"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 200); }},
      {"/STEPS=10160", {"p", "/STEPS=10160"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 10160); }},
      {"/STEPS=199.5 rounds to 200", {"p", "/STEPS=199.5"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 200); }},
      {"second /STEPS= gives no warning", {"p", "/STEPS=1016", "/STEPS=1"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.stepsPerInch, 1016); }},
      {"/MIRROR=YX", {"p", "/MIRROR=YX"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_TRUE(c.options.mirrorX && c.options.mirrorY && c.options.mirrorGiven);
         EXPECT_TRUE(c.transform.mirrorX && c.transform.mirrorY);
         // The switch sets the current mirroring and the default mirroring of the transform.
         // Changing one without the other would break this row.
         EXPECT_TRUE(c.transform.defaultMirrorX && c.transform.defaultMirrorY);
       }},
      {"/MIRROR=ZX reads two characters", {"p", "/MIRROR=zx"}, "", {},
       [](const state::RunContext& c) {
         // Two characters are looked at, and a Z is simply passed over if an X or Y is among them.
         // In ZX the X is second and counts; in ZZX it comes third, is not seen, and the parse
         // stops.
         EXPECT_TRUE(c.options.mirrorX);
         EXPECT_FALSE(c.options.mirrorY);
         EXPECT_TRUE(c.transform.defaultMirrorX);
         EXPECT_FALSE(c.transform.defaultMirrorY);
       }},
      {"/PENS=2 changes pen 0 only", {"p", "/PENS=2"}, "", {},
       [](const state::RunContext& c) {
         // Digits are assigned by position, starting with pen 0. One digit therefore changes one
         // entry, and the rest keep their defaults.
         EXPECT_EQ(c.options.penMap, (std::array<std::int32_t, 9>{2, 1, 2, 3, 4, 5, 6, 7, 8}));
         EXPECT_TRUE(c.options.penMapGiven);
       }},
      {"/PENS= reads nine digits", {"p", "/PENS=9876543210A"}, "", {},
       [](const state::RunContext& c) {
         // The nine digits 9 to 1 fill the table, and reading ends there. The 0 and the A behind
         // them are not examined, although an A within the first nine would stop the parse.
         EXPECT_EQ(c.options.penMap, (std::array<std::int32_t, 9>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
       }},
      {"second /PENS= ignored", {"p", "/PENS:3", "/PENS=X"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.penMap[0], 3); }},
      {"/WIDTH= for a raster format", {"p", "/FMT=PCL", "/WIDTH=92"}, "", {},
       [](const state::RunContext& c) {
         // The two digits go to the first two places: 9 to place 0 and 2 to place 1. The remaining
         // places keep a width of 1.
         EXPECT_EQ(c.options.penDotWidth, (std::array<std::int32_t, 9>{9, 2, 1, 1, 1, 1, 1, 1, 1}));
         EXPECT_TRUE(c.options.widthGiven);
       }},
      {"/DPI=400x200 with CCRF", {"p", "/FMT=CCRF", "/DPI=400x200"}, "", {},
       [](const state::RunContext& c) {
         EXPECT_EQ(c.options.resolutionX, 400);
         EXPECT_EQ(c.options.resolutionY, 200);
         // With CCRF the plotter model follows from the pair of resolutions. The x between the
         // numbers may be typed in lower case.
         EXPECT_EQ(c.options.plotterModelName, "53400 series, quick mode");
       }},
      {"/DPI=400 alone is 400 x 400", {"p", "/FMT=CCRF", "/DPI=400"}, "", {},
       [](const state::RunContext& c) {
         // Without a second number the first is used for both directions, and 400 by 400 is an
         // entry of the model table.
         EXPECT_EQ(c.options.resolutionY, 400);
         EXPECT_EQ(c.options.plotterModelName, "67400/68400 series");
       }},
      {"/DPI= truncates toward zero", {"p", "/FMT=CCRF", "/DPI=720.9X720.2"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.plotterModelName, "5300/5400R series"); }},
      {"/DPI= beyond 16 bits stays at the limit", {"p", "/DPI=1E9X-1E9"}, "", {"Resolution specification ignored"},
       [](const state::RunContext& c) {
         // Values are limited to the 16-bit range and not wrapped: 1E9 becomes 32767 and -1E9
         // becomes -32768. They stay stored in spite of the warning, and because the format is not
         // CCRF no model is looked up, which would stop on such a pair.
         EXPECT_EQ(c.options.resolutionX, 32767);
         EXPECT_EQ(c.options.resolutionY, -32768);
       }},
      {"/DPI=500x500 with HPGL only warns", {"p", "/FMT=HPGL", "/DPI=500x500"}, "",
       {"Resolution specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.plotterModelName, "67400/68400 series"); }},
      {"/PAPER=A3 with HPGL warns and keeps A4", {"p", "/FMT=HPGL", "/PAPER=A3"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"/PAPER=A3 with PS", {"p", "/FMT=PS", "/PAPER=A3"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A3"); }},
      {"/PAPER=a2 with ESCP24", {"p", "/FMT=ESCP24", "/PAPER=a2"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A2"); }},
      {"PS: width and resolution ignored, paper used", {"p", "/FMT=PS", "/WIDTH=2", "/DPI=300", "/PAPER=A3"}, "",
       {"Pen width definition ignored", "Resolution specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A3"); }},
      {"EPS ignores width and paper", {"p", "/PAPER=A2", "/WIDTH=2", "/FMT=EPS"}, "",
       {"Pen width definition ignored", "Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"CCRF ignores paper only", {"p", "/FMT=CCRF", "/WIDTH=2", "/PAPER=A3", "/DPI=300X600"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) {
         // The ignored paper size falls back to A4, while the resolution is used: 300 by 600
         // selects the quality mode.
         EXPECT_EQ(c.options.paperSize, "A4");
         EXPECT_EQ(c.options.plotterModelName, "53300 series, quality mode");
       }},
      {"/PAPER=LETTER with PDF", {"p", "/FMT=PDF", "/PAPER=letter"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "LETTER"); }},
      {"/PAPER=A0 with SVG", {"p", "/FMT=SVG", "/PAPER=A0"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A0"); }},
      {"/PAPER=TABLOID with PNG", {"p", "/FMT=PNG", "/PAPER=TABLOID"}, "", {},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "TABLOID"); }},
      // The sheets of the drawings only: PostScript and the printers keep A4 and say so.
      {"/PAPER=A1 with PS warns and keeps A4", {"p", "/FMT=PS", "/PAPER=A1"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"/PAPER=LEGAL with PCL5 warns and keeps A4", {"p", "/FMT=PCL5", "/PAPER=LEGAL"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"/PAPER=A0 with EPS warns and keeps A4", {"p", "/FMT=EPS", "/PAPER=A0"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"/PAPER=LETTER with HPGL warns and keeps A4", {"p", "/FMT=HPGL", "/PAPER=LETTER"}, "",
       {"Paper size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.paperSize, "A4"); }},
      {"screen: four warnings in their order, values kept", {"p", "/PAPER=A3", "/DPI=1", "/WIDTH=5", "/FILE=x"},
       "",
       {"Output file name specification ignored", "Pen width definition ignored",
        "Resolution specification ignored", "Paper size specification ignored"},
       [](const state::RunContext& c) {
         // The screen differs from the other formats here: it gives the warning but keeps A3,
         // where HPGL or CCRF would return to A4. The warnings follow the parser's fixed order,
         // not the order in which the switches were typed.
         EXPECT_EQ(c.options.paperSize, "A3");
         EXPECT_EQ(c.options.penDotWidth[0], 5);
       }},
      {"/SIZE= for PNG", {"p", "/FMT=PNG", "/SIZE=128", "/SIZE=64"}, "", {},
       [](const state::RunContext& c) {
         // The first size counts, and the second is dropped without a message.
         EXPECT_EQ(c.options.pictureSize, 128);
         EXPECT_TRUE(c.options.sizeGiven);
       }},
      {"/SIZE= for another format warns", {"p", "/FMT=PS", "/SIZE=128"}, "", {"Size specification ignored"},
       [](const state::RunContext& c) { EXPECT_EQ(c.options.pictureSize, 128); }},
      {"/SIZE= for the screen warns", {"p", "/SIZE:128"}, "", {"Size specification ignored"},
       [](const state::RunContext&) {}},
      {"/SPECIAL= keywords add up", {"p", "/special=penups", "/SPECIAL:SOLIDLINES", "/SPECIAL=NOWINDOW"},
       "/SPECIAL=FAILBUFFER /SPECIAL=NOINIT /SPECIAL=IGNORERASTER", {},
       [](const state::RunContext& c) {
         const auto& o = c.options;
         // Three keywords come from the command line and three from TAVOCL. Unlike the switches
         // where the first one wins, a repeated /SPECIAL= adds its flag to those already set.
         EXPECT_TRUE(o.penUps && o.solidLines && o.noWindow && o.failBuffer && o.noInit && o.ignoreRaster);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Parse for each row, with its own console and context, so no setting carries over to
    // the next.
    Parse p(c.args, c.tavocl);
    // Leaves the test at the first row that does not parse, since the checks would otherwise read
    // half-filled options. The message names the routine that stopped, if one did.
    ASSERT_TRUE(p.parsed) << (p.stopRoutine ? *p.stopRoutine : "");
    // Rows that list no lines thereby also demand that the parser stayed silent.
    EXPECT_EQ(p.lines, c.lines);
    c.check(p.ctx);
  }
}

TEST(ParseOptionsTest, OptionErrorsPrintTheirMessageAndStop) {
  // The nine characters of /SPECIAL= and 70 Q make 79. The message shows the token after its cut
  // to 60, so 51 of the Q remain.
  const std::string longSpecial = "/SPECIAL=" + repeat('Q', 70);
  // Fifteen flags fill all the places and push the file name to the sixteenth. The parse then
  // reports two things in order: the ignored token, and that no file was given.
  Strings sixteenth(15, "/MERGE");
  sixteenth.push_back("plot.pci");
  struct Case {
    const char* name;
    Strings args;
    std::string tavocl;
    Strings lines;
    // The routine tells where the stop was raised: PDEF and WDTHDF for the digit tables, PMODEL
    // for the resolution, and TAVO for the other errors in this table.
    const char* routine;
  } cases[] = {
      {"unknown format", {"p", "/FMT=xyz"}, "", {"Wrong format keyword XYZ"}, "TAVO"},
      {"format keyword is matched exactly", {"p", "/FMT=PSX"}, "", {"Wrong format keyword PSX"}, "TAVO"},
      {"bad format in TAVOCL", {"p"}, "/FMT=GIF", {"Wrong format keyword GIF"}, "TAVO"},
      {"/SCALE=0", {"p", "/SCALE=0"}, "", {"No or wrong numeric value in /SCALE=<scale>"}, "TAVO"},
      {"/SCALE=abc", {"p", "/SCALE=abc"}, "", {"No or wrong numeric value in /SCALE=<scale>"}, "TAVO"},
      {"/SCALE= second factor 0.001", {"p", "/SCALE=2;0.001"}, "", {"No or wrong numeric value in /SCALE=<scale>"},
       "TAVO"},
      {"/SCALE= negative", {"p", "/SCALE=-2"}, "", {"No or wrong numeric value in /SCALE=<scale>"}, "TAVO"},
      {"/SCALE= beyond a real", {"p", "/SCALE=1E300"}, "", {"No or wrong numeric value in /SCALE=<scale>"}, "TAVO"},
      {"/MIRROR=Z", {"p", "/MIRROR=Z"}, "", {"Illegal mirror type in /MIRROR=<mirror>"}, "TAVO"},
      {"/MIRROR= X in third place", {"p", "/MIRROR=ZZX"}, "", {"Illegal mirror type in /MIRROR=<mirror>"}, "TAVO"},
      {"/MIRROR= empty", {"p", "/MIRROR="}, "", {"Illegal mirror type in /MIRROR=<mirror>"}, "TAVO"},
      {"/PAPER=A5", {"p", "/FMT=PS", "/PAPER=A5"}, "", {"Illegal paper size in /PAPER=<paper>"}, "TAVO"},
      {"/PAPER=A4X", {"p", "/PAPER=A4X"}, "", {"Illegal paper size in /PAPER=<paper>"}, "TAVO"},
      {"/PAPER=B4", {"p", "/FMT=PDF", "/PAPER=B4"}, "", {"Illegal paper size in /PAPER=<paper>"}, "TAVO"},
      {"/PAPER=LETTERS", {"p", "/FMT=PDF", "/PAPER=LETTERS"}, "", {"Illegal paper size in /PAPER=<paper>"}, "TAVO"},
      {"/SPECIAL= unknown", {"p", "/special=fast"}, "", {"Wrong special switch /SPECIAL=FAST"}, "TAVO"},
      {"/SPECIAL= token cut to 60", {"p", longSpecial}, "", {"Wrong special switch " + longSpecial.substr(0, 60)},
       "TAVO"},
      {"/SIZE=0", {"p", "/FMT=PNG", "/SIZE=0"}, "", {"Illegal value in /SIZE=<pixels>, 1 to 20000"}, "TAVO"},
      {"/SIZE= beyond the largest picture", {"p", "/FMT=PNG", "/SIZE=20001"}, "",
       {"Illegal value in /SIZE=<pixels>, 1 to 20000"}, "TAVO"},
      {"/SIZE= not a number", {"p", "/FMT=PNG", "/SIZE=12x"}, "", {"Illegal value in /SIZE=<pixels>, 1 to 20000"},
       "TAVO"},
      {"unknown switch", {"p", "/BOGUS"}, "", {"Wrong command line parameter /BOGUS"}, "TAVO"},
      {"exact switch with a tail", {"p", "/LISTING"}, "", {"Wrong command line parameter /LISTING"}, "TAVO"},
      {"exact switch with a value", {"p", "/MERGE=1"}, "", {"Wrong command line parameter /MERGE=1"}, "TAVO"},
      {"valued switch without =", {"p", "/FMT"}, "", {"Wrong command line parameter /FMT"}, "TAVO"},
      {"a lone slash", {"p", "/"}, "", {"Wrong command line parameter /"}, "TAVO"},
      {"switch before the file name", {"/X", "p"}, "", {"Wrong command line parameter /X"}, "TAVO"},
      {"control bytes are shown", {"p", "/\x1b[2J"}, "", {"Wrong command line parameter /^[[2J"}, "TAVO"},
      {"/PENS=1A", {"p", "/PENS=1A"}, "", {"None-digit character in pen table"}, "PDEF"},
      {"/PENS= with a blank", {"p", "/PENS=1 2"}, "", {"None-digit character in pen table"}, "PDEF"},
      {"/WIDTH=0", {"p", "/FMT=PCL", "/WIDTH=0"}, "",
       {"None-digit character in pen width table or illegal dot width"}, "WDTHDF"},
      {"/WIDTH=1A", {"p", "/WIDTH=1A"}, "", {"None-digit character in pen width table or illegal dot width"},
       "WDTHDF"},
      {"no file name", {"/LIST"}, "", {"No PCI file specified"}, "TAVO"},
      {"no file name comes before the format check", {"/FMT=PCL3"}, "", {"No PCI file specified"}, "TAVO"},
      {"file name beyond the fifteenth token", sixteenth, "",
       {"Too many command line parameters - ignored: plot.pci", "No PCI file specified"}, "TAVO"},
      {"/FMT=PCL3", {"p", "/FMT=PCL3"}, "", {"Not supported (yet) - output format"}, "TAVO"},
      {"/FMT=HPRTL", {"p", "/FMT=HPRTL"}, "", {"Not supported (yet) - output format"}, "TAVO"},
      {"/FMT=BJC800", {"p", "/FMT=BJC800", "/DPI=3"}, "", {"Not supported (yet) - output format"}, "TAVO"},
      {"/DPI=500x500 with CCRF", {"p", "/FMT=CCRF", "/DPI=500x500"}, "", {"Illegal value in /DPI=<dpi>"},
       "PMODEL"},
      {"/DPI= unreadable with CCRF", {"p", "/FMT=CCRF", "/DPI=high"}, "", {"Illegal value in /DPI=<dpi>"},
       "PMODEL"},
      {"warnings come before the model stop", {"p", "/FMT=CCRF", "/PAPER=A3", "/DPI=1"}, "",
       {"Paper size specification ignored", "Illegal value in /DPI=<dpi>"}, "PMODEL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parse p(c.args, c.tavocl);
    // Must end the test when there was no stop, because the next line reads the optional, which is
    // undefined while it is empty.
    ASSERT_TRUE(p.stopRoutine);
    EXPECT_EQ(*p.stopRoutine, c.routine);
    // The full list is compared, so warnings printed ahead of the stop must appear too, and in
    // front of the error message.
    EXPECT_EQ(p.lines, c.lines);
  }
}

// The row "`az{@[" holds the ASCII neighbours of both letter ranges: ` and { enclose a to z, @ and
// [ enclose A to Z. A range that is off by one would change one of them. Bytes of UTF-8 letters
// and trailing blanks must pass through as well.
TEST(OptionRoutinesTest, UpcaseChangesOnlyTheLettersAToZ) {
  struct Case {
    std::string in;
    std::string want;
  } cases[] = {
      {"plot.pci", "PLOT.PCI"}, {"/Fmt=Hpgl", "/FMT=HPGL"}, {"`az{@[", "`AZ{@["},
      {"\xc3\xa4x", "\xc3\xa4X"}, {"a b  ", "A B  "}, {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(app::UPCASE(c.in), c.want);
  }
}

// A comma or blank ends the number, so "2,5" gives 2 and "7 8" gives 7. Other unreadable text
// spoils the whole value: "12ABC" gives 0, not 12. D works as an exponent letter like E, and a
// value beyond a double also gives 0, so the result alone does not tell a typed zero from an
// error.
TEST(OptionRoutinesTest, ValReadsOneFreeFormNumber) {
  struct Case {
    const char* in;
    double want;
  } cases[] = {
      {"12", 12.0},      {"  -3.5", -3.5}, {"+.5", 0.5},   {"5.", 5.0},      {"1E3", 1000.0},
      {"2.5e-1", 0.25},  {"1.5D2", 150.0}, {"2,5", 2.0},   {"7 8", 7.0},     {"0.9985", 0.9985},
      {"", 0.0},         {"   ", 0.0},     {"ABC", 0.0},   {"12ABC", 0.0},   {"1E", 0.0},
      {"-", 0.0},        {".", 0.0},       {"1E999", 0.0}, {"INF", 0.0},     {"NAN", 0.0},
      {"0x10", 0.0},     {",5", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Exact comparison is right here: 0.9985 has to come out as the same double the compiler makes
    // of the literal.
    EXPECT_EQ(app::VAL(c.in), c.want);
  }
}

// A missing delimiter and an empty second part differ: "400" gives 400 twice, but "2;" gives 2 and
// 0. Just the first delimiter splits, so "1X2X3" leaves "2X3" as the second text, which is
// unreadable and gives 0. A number too large for a float also becomes 0, which is how /SCALE=1E300
// ends in an error stop.
TEST(OptionRoutinesTest, ParamSplitsAtTheFirstDelimiter) {
  struct Case {
    const char* in;
    char delimiter;
    float first;
    float second;
  } cases[] = {
      {"400X200", 'X', 400.0f, 200.0f}, {"400", 'X', 400.0f, 400.0f}, {"X200", 'X', 0.0f, 200.0f},
      {"1X2X3", 'X', 1.0f, 0.0f},       {"2;", ';', 2.0f, 0.0f},      {"0.9985;1.0", ';', 0.9985f, 1.0f},
      {"1E300;2", ';', 0.0f, 2.0f},     {"1016 ", ' ', 1016.0f, 0.0f}, {"", ';', 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Both start at -1, a value no row expects, so an output that PARAM fails to write shows up
    // even where the row wants 0.
    float first = -1.0f;
    float second = -1.0f;
    app::PARAM(c.in, c.delimiter, first, second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(OptionRoutinesTest, DosKnowsTheTenDeviceNames) {
  // Trailing blanks do not matter, as the last entry shows.
  for (const char* name : {"LPT1", "LPT2", "PRN", "COM1", "COM2", "COM3", "COM4", "AUX", "CON", "NUL", "NUL   "}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(app::DOS(name));
  }
  // The match is exact and in upper case: lower case letters, a leading blank, a colon or an
  // extension make it an ordinary name. Callers therefore have to convert to upper case first.
  for (const char* name : {"nul", "Lpt1", "COM5", "LPT3", "LPT1:", " NUL", "CONX", "NUL.TXT", "", "PLOT.PCI"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(app::DOS(name));
  }
}

TEST(OptionRoutinesTest, PdefAndWdthdfReadTheirPositions) {
  using Table = std::array<std::int32_t, 9>;
  struct Case {
    // The routines take the whole token with its switch and either separator, and find the digits
    // behind it. Blanks at the end finish the list, as in "/PENS=09   "; a blank between digits is
    // an error, shown by /PENS=1 2 in the table of stops.
    const char* token;
    Table penMap;
    Table width;
  } cases[] = {
      {"/PENS=", {1, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"/PENS=0123456789", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"/PENS=09   ", {0, 9, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"/WIDTH=", {1, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"/WIDTH=9876543210", {1, 1, 2, 3, 4, 5, 6, 7, 8}, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"/WIDTH:33  ", {1, 1, 2, 3, 4, 5, 6, 7, 8}, {3, 3, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token);
    core::Console console;
    state::RunContext ctx(console);
    const std::string token = c.token;
    // Each row calls one of the two routines but compares both tables, so a routine that wrote
    // into the other's table would be noticed.
    if (token.starts_with("/PENS")) app::PDEF(ctx, token);
    else app::WDTHDF(ctx, token);
    EXPECT_EQ(ctx.options.penMap, c.penMap);
    EXPECT_EQ(ctx.options.penDotWidth, c.width);
    EXPECT_TRUE(console_lines(console).empty());
  }
}

TEST(OptionRoutinesTest, PmodelNamesEveryModelOfTheTable) {
  struct Case {
    // The same 16-bit type the options hold, so the values are stored without narrowing.
    std::int16_t x;
    std::int16_t y;
    const char* name;
  } cases[] = {
      {200, 100, "52200 series, quick mode"},   {200, 200, "52200 series, normal mode"},
      {200, 400, "52200 series, quality mode"}, {406, 203, "52400 series, quick mode"},
      {406, 406, "52400 series, normal mode"},  {400, 400, "67400/68400 series"},
      {300, 150, "53300 series, quick mode"},   {300, 300, "53300 series, normal mode"},
      {300, 600, "53300 series, quality mode"}, {400, 200, "53400 series, quick mode"},
      {400, 800, "53400 series, quality mode"}, {360, 360, "5400 series"},
      {720, 720, "5300/5400R series"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Console console;
    state::RunContext ctx(console);
    // A new context already carries the name that belongs to 400 by 400. Without clearing it, that
    // row would pass even if PMODEL did nothing.
    ctx.options.plotterModelName.clear();
    ctx.options.resolutionX = c.x;
    ctx.options.resolutionY = c.y;
    app::PMODEL(ctx);
    EXPECT_EQ(ctx.options.plotterModelName, c.name);
  }
  // Near misses of the table: 100 by 200 is a valid pair swapped, 400 by 100 joins values that
  // each occur but not together, and -400 by -400 has the right size with the wrong sign.
  for (const auto& [x, y] : {std::pair<std::int16_t, std::int16_t>{100, 200}, {0, 0}, {400, 100}, {-400, -400}}) {
    SCOPED_TRACE(std::to_string(x) + "x" + std::to_string(y));
    core::Console console;
    state::RunContext ctx(console);
    ctx.options.resolutionX = x;
    ctx.options.resolutionY = y;
    try {
      app::PMODEL(ctx);
      // Reached only if PMODEL returns, and then the row fails. The test still goes on to the next
      // pair.
      ADD_FAILURE() << "no stop";
    } catch (const core::FatalStop& stop) {
      EXPECT_EQ(stop.routine(), "PMODEL");
      EXPECT_EQ(stop.stop_line(), "STOP [PMODEL]");
    }
    // Read after the catch: the message has to be on the console before the stop is thrown.
    EXPECT_EQ(console_lines(console), (Strings{"Illegal value in /DPI=<dpi>"}));
  }
}

// Options come from a real parse and are then echoed. The pen line shows the default table on the
// left and the current one on the right, one digit for each of the nine pens.
TEST(OptionRoutinesTest, EchoLines) {
  struct Case {
    const char* name;
    Strings args;
    // Output pens above this number are shown as this number. With 4, the map 012345678 prints as
    // 012344444; with 8, the 9 at the front of 987045678 prints as 8.
    int maxPen;
    Strings want;
  } cases[] = {
      {"defaults", {"p", "/FMT=PCL"}, 8,
       {"Output scaling factor: X 1.0 Y 1.0", "Pen mapping:   112345678 -> 112345678", "Pen dot width: 111111111"}},
      {"given values", {"p", "/FMT=PCL", "/SCALE=0.9985;2", "/PENS=9870", "/WIDTH=123456789"}, 8,
       {"Output scaling factor: X 0.9985 Y 2.0", "Pen mapping:   112345678 -> 887045678",
        "Pen dot width: 123456789"}},
      {"MAP keeps pens up to 4", {"p", "/FMT=MAP", "/SCALE=1E-2;25.5", "/PENS=0123456"}, 4,
       {"Output scaling factor: X 0.01 Y 25.5", "Pen mapping:   112345678 -> 012344444", "Pen dot width: 111111111"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Parse p(c.args);
    ASSERT_TRUE(p.parsed);
    // The parse has already finished its own console, so the echo needs a new one.
    core::Console console;
    // Y is passed before X, although the line prints X first. Both are plain numbers, so the
    // compiler would not notice a swap; the rows with unequal factors do.
    app::SCLOUT(console, p.ctx.options.scaleY, p.ctx.options.scaleX);
    state::RunContext echo(console);
    // The options are copied into a context bound to the new console, because PENMAP and WDTHMP
    // take a context, whereas SCLOUT takes the console and the factors directly.
    echo.options = p.ctx.options;
    app::PENMAP(echo, c.maxPen);
    app::WDTHMP(echo);
    EXPECT_EQ(console_lines(console), c.want);
  }
}

TEST(OptionRoutinesTest, EveryOutputPenHasADotWidth) {
  // The digits put 9 on pen 0 and leave pens 1 to 8 on themselves; the widths run from 1 at place
  // 0 to 9 at place 8. A width is thus one more than its index, which makes a wrong index visible.
  Parse p({"p", "/FMT=PCL", "/PENS=912345678", "/WIDTH=123456789"});
  ASSERT_TRUE(p.parsed);
  struct Case {
    std::int32_t pen;
    std::int32_t outputPen;
    std::int32_t width;
  } cases[] = {{0, 9, 9}, {1, 1, 2}, {8, 8, 9}, {16, 8, 9}};
  // Pen 16 lies beyond the map and gives the same output pen as pen 8.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pen);
    const auto outputPen = core::output_pen(p.ctx.options, c.pen);
    EXPECT_EQ(outputPen, c.outputPen);
    // The width is looked up by output pen, not by the pen of the plot. Output pen 9 can be chosen
    // with /PENS= but the table ends at index 8, so it must get the last entry, 9, and not read
    // past the end.
    EXPECT_EQ(core::dot_width(p.ctx.options, outputPen), c.width);
  }
}

TEST(OptionRoutinesTest, RealTextReadsBackAsTheSameValue) {
  for (const float v : {1.0f, 0.9985f, 2.0f, 0.001f, 1e30f, 123456.789f, 0.3f}) {
    SCOPED_TRACE(v);
    const auto text = core::real_text(v);
    // The text must look like a real number: 2 is written with a decimal point, as the scaling
    // line "Y 2.0" above expects, or with an exponent.
    EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;
    // Compared without tolerance, so the text needs enough digits to restore the very same float,
    // also for values such as 0.3 that have no exact binary form.
    EXPECT_EQ(std::stof(text), v) << text;
  }
}

}  // namespace
