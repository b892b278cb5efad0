
/*
 * Feeds configuration texts from memory to the reader and compares the console output, the
 * stopping routine and the stored settings with what is expected. Nearly everything goes through
 * run(), which reads the text, echoes the settings if they were accepted and turns a FatalStop
 * into a routine name. The tables cover accepted notations, values out of range, unreadable texts
 * and size limits. Every run has its own console and context, so no case depends on another.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/config_file.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"

namespace app {
namespace {

struct Outcome {
  std::string console;
  std::string stopped;  // routine name, empty when the file was accepted
};

Outcome run(const std::string& text, state::ProtocolSettings* settings = nullptr) {
  core::Console console;
  state::RunContext ctx(console);
  std::istringstream in(text);
  Outcome o;
  try {
    // Both calls share one try block: a stop while reading skips the echo, and the console then
    // holds the error message alone.
    read_configuration(ctx, in);
    echo_configuration(ctx);
  } catch (const core::FatalStop& s) {
    o.stopped = s.routine();
  }
  console.finish();
  o.console = console.text();
  // The settings are copied after a stop too, so a caller that needs accepted values has to look
  // at stopped as well.
  if (settings != nullptr) *settings = ctx.protocol;
  return o;
}

const std::string kReadError =
    "\nRead error configuration file\n"
    "Expected format (FORTRAN list directed):\n"
    "[Line 1:] Comment or blank line (ignored)\n"
    "[Line 2:] I    Number of sync characters, INTEGER\n"
    "[Line 3:] I    Sync value, INTEGER\n"
    "[Line 4:] I    EOM character value, INTEGER\n"
    "[Line 5:] L    Use of checksum feature, LOGICAL\n"
    "[Line 6:] L    Use of XON/XOFF protocol or controller in direct mode, LOGICAL\n"
    "\n";

TEST(ConfigFileTest, AcceptedFilesEchoTheirSettings) {
  // The first line is a comment even when it is empty, as in the second case, while a later empty
  // line is skipped. Values are decimal in the file and hexadecimal in the echo: 22 gives 16h,
  // printed twice for a sync count of 2.
  struct Case {
    const char* name;
    std::string text;
    std::string echo;
  } cases[] = {
      {"example file", "plot controller settings\n1\n2\n3\nT\nF\n",
       "\nSync sequence: 02h\nEOM character: 03h\nChecksum:      On\n"
       "Protocol:      Hardwire, ENQ/ACK or Software\n"},
      {"two syncs of 22", "\n2\n22\n31\nF\nT\n",
       "\nSync sequence: 16h 16h\nEOM character: 1Fh\nChecksum:      Off\n"
       "Protocol:      XON/XOFF or controller in direct mode\n"},
      {"dotted logicals, remarks, sync 0", "c\n1 one sync\n0, remark\n3\n.TRUE.\n.F.\n",
       "\nSync sequence: 00h\nEOM character: 03h\nChecksum:      On\n"
       "Protocol:      Hardwire, ENQ/ACK or Software\n"},
      {"leading blanks, sign and CR LF", "c\r\n  +1\r\n  127\r\n 0\r\n t\r\n f\r\n",
       "\nSync sequence: 7Fh\nEOM character: 00h\nChecksum:      On\n"
       "Protocol:      Hardwire, ENQ/ACK or Software\n"},
      {"an empty line where a value is due is passed over", "c\n\n1\n2\n3\nF\nF\n",
       "\nSync sequence: 02h\nEOM character: 03h\nChecksum:      Off\n"
       "Protocol:      Hardwire, ENQ/ACK or Software\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = run(c.text);
    EXPECT_EQ(o.stopped, "");
    EXPECT_EQ(o.console, c.echo);
  }
}

TEST(ConfigFileTest, RangeErrorsPrintOneMessageAndStop) {
  // The ranges are 1 to 2 for the sync count, 0 to 127 for the sync value and 0 to 31 for EOM; the
  // accepted cases above include 127 and 31. Each value is checked before the next line is read,
  // so a count of 3 is reported although an unreadable x follows.
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } cases[] = {
      {"sync count 0", "c\n0\n2\n3\nT\nF\n", "Wrong number of syncs in configuration file"},
      {"sync count 3", "c\n3\n2\n3\nT\nF\n", "Wrong number of syncs in configuration file"},
      {"sync count checked before a bad later line", "c\n3\nx\n", "Wrong number of syncs in configuration file"},
      {"sync value 128", "c\n1\n128\n3\nT\nF\n", "Wrong sync value in configuration file"},
      {"sync value -1", "c\n1\n-1\n3\nT\nF\n", "Wrong sync value in configuration file"},
      {"EOM 32", "c\n1\n2\n32\nT\nF\n", "Wrong EOM value in configuration file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = run(c.text);
    EXPECT_EQ(o.stopped, "TAVO");
    EXPECT_EQ(o.console, "\n" + c.message + "\n");
  }
}

TEST(ConfigFileTest, UnreadableFilesPrintTheExpectedFormat) {
  const char* cases[] = {
      "c\n1\n2\n3\nT\n",          // five lines
      "",                         // empty file
      "c\n1\n2\n3\nYES\nF\n",     // neither T nor F
      "c\n1.5\n2\n3\nT\nF\n",     // not an integer
      "c\nA\n2\n3\nT\nF\n",
      "c\n1\n,\n3\nT\nF\n",       // only a comma
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const auto o = run(text);
    EXPECT_EQ(o.stopped, "TAVO");
    EXPECT_EQ(o.console, kReadError);
  }
}

TEST(ConfigFileTest, LinesAndFilesHaveLimits) {
  // These values take 10 bytes. With the "c" and kMaxConfigurationBytes - 11 line ends the text is
  // exactly at the limit, while the case beyond it is 11 bytes over.
  const std::string values = "1\n2\n3\nT\nF\n";
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  } cases[] = {
      {"a comment of 256 bytes", std::string(256, 'c') + "\n" + values, true},
      {"a comment of 257 bytes", std::string(257, 'c') + "\n" + values, false},
      {"a value line of 256 bytes", "c\n1" + std::string(255, ' ') + "\n2\n3\nT\nF\n", true},
      {"a value line of 257 bytes", "c\n1" + std::string(256, ' ') + "\n2\n3\nT\nF\n", false},
      {"CR LF counts the CR in the line", std::string(255, 'c') + "\r\n" + values, true},
      {"NUL bytes without a line end", std::string(1 << 20, '\0'), false},
      {"empty lines up to the limit", "c" + std::string(kMaxConfigurationBytes - 1 - values.size(), '\n') + values, true},
      {"empty lines beyond the limit", "c" + std::string(kMaxConfigurationBytes, '\n') + values, false},
      {"anything after the last value is not read", "c\n" + values + std::string(1 << 20, 'x'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto o = run(c.text);
    EXPECT_EQ(o.stopped, c.accepted ? "" : "TAVO");
    if (!c.accepted) {
      EXPECT_EQ(o.console, kReadError);
    }
  }
}

TEST(ConfigFileTest, StoresTheValues) {
  state::ProtocolSettings p;
  // The numbers all differ and the two logicals are opposite, so values stored in each other's
  // fields would show.
  run("c\n2\n22\n31\nT\nF\n", &p);
  EXPECT_EQ(p.syncCount, 2);
  EXPECT_EQ(p.syncValue, 22);
  EXPECT_EQ(p.eomValue, 31);
  EXPECT_TRUE(p.checksumOn);
  EXPECT_FALSE(p.xonXoffOrDirect);
}

}  // namespace
}  // namespace app
