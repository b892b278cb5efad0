// Small hostile plot files end within seconds, with bounded disk use and a clear message;
// file-size limits and the record limit end the run with their message and the stop line of
// the routine that hit them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::Message;
using support::PciFile;
using support::RunLimits;

const fs::path kHostile = fs::path(TAVO_SOURCE_DIR) / "tests/fixtures/hostile";
constexpr std::uint64_t kDiskLimit = 64ull << 20;  // what a run of these files may write
constexpr unsigned kWatchdog = 60;                  // a hang, not a speed test

struct Folder {
  support::TempDir dir;
  Folder() { support::write_file(dir / "TAVO.CFG", support::config_text(support::Framing{})); }
  void plot(const std::string& name, const std::vector<std::uint8_t>& bytes) { support::write_file(dir / name, bytes); }
  support::RunResult run(const std::vector<std::string>& args, std::uint64_t fileBytes = kDiskLimit,
                         const std::map<std::string, std::string>& env = {}) {
    return support::run_tavo_limited(dir.path(), args, RunLimits{.fileBytes = static_cast<long long>(fileBytes), .seconds = kWatchdog}, env);
  }
};

// The last lines of the console, the final empty line left out.
std::vector<std::string> last_lines(const support::RunResult& r, std::size_t n) {
  std::vector<std::string> lines = r.lines;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
  return lines;
}

TEST(HostileInput, ReproducersEndAtOnceWithTheirMessage) {
  const struct {
    const char* file;
    const char* format;
    std::vector<std::string> lines;  // present in the console
    std::vector<std::string> last;   // the last lines; empty: the run ends normally
  } cases[] = {
      {"bomb_dash_circle_27B.pci", "/FMT=PCL5", {"More than 100000 dashes in one line, drawn solid"}, {}},
      {"bomb_dash_circle_27B.pci",
       "/FMT=HPGL",
       {"More than 100000 dashes in one line, drawn solid", "36in. long axis,22573 frames"},
       {"Plot longer than 100 frames", "STOP [CCHPGL]"}},
      {"bomb_dash_radix_60B.pci", "/FMT=HPGL2", {"More than 100000 dashes in one line, drawn solid"}, {}},
      {"bomb_dash_radix_60B.pci", "/FMT=HPGL", {}, {"Plot longer than 100 frames", "STOP [CCHPGL]"}},
      {"bomb_hpgl_frames_212B.pci", "/FMT=HPGL", {}, {"Plot longer than 100 frames", "STOP [CCHPGL]"}},
      {"bomb_hpgl_frames_212B.pci", "/FMT=MAP", {}, {}},
      {"bomb_ccrf_huge_circle_20B.pci", "/FMT=CCRF", {}, {"Maximum plot length of 50 m exceeded", "STOP [CCCCRF]"}},
      {"fuzz_timeout_min_21B.pci", "/FMT=PS", {"More than 100000 dashes in one line, drawn solid"}, {}},
      {"pci_readback_15B.pci", "/FMT=PCI", {"Plot file ends inside a plot, without END OF PLOT"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.format);
    Folder f;
    fs::copy(kHostile / c.file, f.dir / "in.pci");
    const auto r = f.run({"in.pci", c.format, "/FILE=out", "/OPEN"});
    for (const auto& line : c.lines) EXPECT_TRUE(r.contains_line(line)) << line << "\n" << r.out;
    if (c.last.empty()) {
      EXPECT_EQ(r.status, 0) << r.out;
      ASSERT_TRUE(fs::exists(f.dir / "out"));
      EXPECT_LT(fs::file_size(f.dir / "out"), kDiskLimit);
    } else {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(last_lines(r, c.last.size()), c.last) << r.out;
      EXPECT_FALSE(fs::exists(f.dir / "out"));  // a stopped run leaves no output
    }
  }
}

// Work that a few bytes can ask for in any format stays within a budget that the environment
// can raise: the pixels of PNG pages, and the bytes of standard input copied for the run.
TEST(HostileInput, PngPixelsAndStandardInputHaveABudget) {
  const std::string runLimit = "Page of 1240 x 1754 pixels over the limit of 20000000 pixels a run "
                               "(TAVO_MAX_RUN_PIXELS): lower /DPI=<dpi>";
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::vector<std::string> last;  // empty: the run ends normally
  } cases[] = {
      {"a page at 1700 dpi",
       {"/DPI=1700"},
       {},
       {"Page of 14055 x 19878 pixels over the limit of 64000000 pixels a page (TAVO_MAX_PIXELS): lower /DPI=<dpi>",
        "STOP [CCPNG]"}},
      {"the tenth page of a lowered run budget", {"/DPI=150"}, {{"TAVO_MAX_RUN_PIXELS", "20000000"}},
       {runLimit, "STOP [CCPNG]"}},
      {"a raised run budget", {"/DPI=150"}, {{"TAVO_MAX_RUN_PIXELS", "30000000"}}, {}},
      {"a raised page budget", {"/DPI=300", "/MERGE"}, {{"TAVO_MAX_PIXELS", "9000000"}}, {}},
      {"a lowered page budget", {"/DPI=300", "/MERGE"}, {{"TAVO_MAX_PIXELS", "8000000"}},
       {"Page of 2480 x 3508 pixels over the limit of 8000000 pixels a page (TAVO_MAX_PIXELS): lower /DPI=<dpi>",
        "STOP [CCPNG]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Folder f;
    fs::copy(kHostile / "png_pages_84B.pci", f.dir / "in.pci");
    std::vector<std::string> args{"in.pci", "/FMT=PNG", "/FILE=out.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = f.run(args, kDiskLimit, c.env);
    if (c.last.empty()) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_TRUE(fs::exists(f.dir / "out.png"));
    } else {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(last_lines(r, c.last.size()), c.last) << r.out;
    }
  }

  // Standard input: past the limit nothing is converted and the copy is gone.
  Folder f;
  fs::create_directory(f.dir / "tmp");
  const std::string plot(5000, 'y');
  auto r = support::run_tavo(f.dir.path(), {"-", "/AUTO", "/FMT=HPGL", "/FILE=out"},
                             {{"TAVO_MAX_STDIN", "4096"}, {"TMPDIR", (f.dir / "tmp").string()}}, plot);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(last_lines(r, 2), (std::vector<std::string>{
                                  "Standard input longer than the limit of 4096 bytes (TAVO_MAX_STDIN)", "STOP [TAVO]"}))
      << r.out;
  EXPECT_FALSE(fs::exists(f.dir / "out"));
  EXPECT_TRUE(fs::is_empty(f.dir / "tmp"));
  // A stream without end stops at the limit.
  const auto log = (f.dir / "yes.log").string();
  const int status = std::system(("cd '" + f.dir.path().string() + "' && yes | TMPDIR=tmp TAVO_MAX_STDIN=10000000 " +
                                  TAVO_BINARY + " - /AUTO /FMT=HPGL /FILE=out > " + log + " 2>&1")
                                     .c_str());
  EXPECT_NE(status, 0);
  EXPECT_NE(support::read_file(log).find("Standard input longer than the limit of 10000000 bytes (TAVO_MAX_STDIN)"),
            std::string::npos);
  EXPECT_TRUE(fs::is_empty(f.dir / "tmp"));
  // A plot within a raised limit converts.
  const auto bytes = support::read_file(kHostile / "pci_readback_15B.pci");
  r = support::run_tavo(f.dir.path(), {"-", "/FMT=HPGL", "/FILE=out"}, {{"TAVO_MAX_STDIN", "15"}}, bytes);
  EXPECT_EQ(r.status, 0) << r.out;
  r = support::run_tavo(f.dir.path(), {"-", "/FMT=HPGL", "/FILE=out2"}, {{"TAVO_MAX_STDIN", "14"}}, bytes);
  EXPECT_EQ(r.status, 1) << r.out;
}

TEST(HostileInput, PciOutputOfALateRadixReadsBack) {
  Folder f;
  fs::copy(kHostile / "pci_readback_15B.pci", f.dir / "in.pci");
  ASSERT_EQ(f.run({"in.pci", "/FMT=PCI", "/FILE=out.pci", "/OPEN"}).status, 0);
  const auto r = f.run({"out.pci", "/FMT=HPGL2", "/FILE=out.hpgl", "/OPEN"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("00000056  SEARCH ADDRESS: 19528")) << r.out;
}

// Records: 1 the search address, 2 the pen selection, 3 to 8191 deltas, 8192 a pen selection,
// then 100 deltas and the end of plot (record 8293).
std::vector<std::uint8_t> record_plot() {
  PciFile file;
  Message head;
  head.search_address(1).pen_select(1).pen_down();
  file.message(head);
  auto deltas = [&](int count) {
    while (count > 0) {
      Message m;
      for (int i = 0; i < 30 && count > 0; ++i, --count) m.delta(i % 2 == 0 ? 40 : -40, 3);
      file.message(m);
    }
  };
  deltas(8189);
  file.message(Message().pen_select(2).pen_down());
  deltas(100);
  file.message(Message().end_of_plot());
  return file.bytes();
}

const struct RecordCase {
  std::int64_t record;  // the record that cannot be written
  const char* routine;
} kRecordCases[] = {{1, "SRCHAD"}, {2, "PNSLCT"}, {5, "VECTR2"}, {8192, "PNSLCT"}, {8293, "ENDOFP"}};

// A file-size limit (a full disk) stops at the record that failed, in the routine that wrote
// it, even when the records wait in the buffer until the end of the input pass.
TEST(HostileInput, AScratchWriteErrorStopsInTheRoutineOfTheFailedRecord) {
  for (const auto& c : kRecordCases) {
    SCOPED_TRACE(c.routine + std::string(" ") + std::to_string(c.record));
    Folder f;
    f.plot("in.pci", record_plot());
    // Half of the failing record reaches the file.
    const auto r = f.run({"in.pci", "/FMT=HPGL", "/FILE=out", "/OPEN"}, static_cast<std::uint64_t>(c.record - 1) * 10 + 5);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(last_lines(r, 2), (std::vector<std::string>{"Write error temporary data file",
                                                          std::string("STOP [") + c.routine + "]"}))
        << r.out;
    // Records go to the file 8192 at a time: one of the first 8192 fails when they are
    // written, before the end of the plot is read; a later one at the end of the input.
    EXPECT_EQ(r.contains_line("00006474  END OF PLOT"), c.record > 8192) << r.out;
  }
}

TEST(HostileInput, TheRecordLimitStopsInTheRoutineThatHitIt) {
  for (const auto& c : kRecordCases) {
    SCOPED_TRACE(c.routine + std::string(" ") + std::to_string(c.record));
    Folder f;
    f.plot("in.pci", record_plot());
    const auto limit = std::to_string(c.record - 1);
    if (c.record == 1) continue;  // a limit of 0 is no number of records
    const auto r = f.run({"in.pci", "/FMT=HPGL", "/FILE=out", "/OPEN"}, kDiskLimit, {{"TAVO_MAX_RECORDS", limit}});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(last_lines(r, 2),
              (std::vector<std::string>{"Vector records exceed the limit of " + limit + " (TAVO_MAX_RECORDS)",
                                        std::string("STOP [") + c.routine + "]"}))
        << r.out;
  }
}

TEST(HostileInput, ARecordLimitThatIsNoNumberIsIgnored) {
  for (const char* value : {"0", "many", "-5", ""}) {
    SCOPED_TRACE(value);
    Folder f;
    f.plot("in.pci", record_plot());
    const auto r = f.run({"in.pci", "/FMT=HPGL", "/FILE=out", "/OPEN"}, kDiskLimit, {{"TAVO_MAX_RECORDS", value}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.contains_line("TAVO_MAX_RECORDS is not a number of records, ignored")) << r.out;
  }
}

// Dashes just below the per-line limit, many lines of them: the default limit, a million
// records and ten thousand for each byte read so far, ends the run.
TEST(HostileInput, TheDefaultRecordLimitGrowsWithTheInput) {
  PciFile file;
  file.message(Message().search_address(1).pen_select(1).dash_pattern({-1, 1}).dash_enable().pen_down());
  std::vector<std::string> limits;  // the limit after each message
  for (int k = 0; k < 6; ++k) {
    Message m;
    for (int i = 0; i < 10; ++i) m.delta(i % 2 == 0 ? 99000 : -99000, 0);
    file.message(m);
    limits.push_back("Vector records exceed the limit of " +
                     std::to_string(1'000'000 + 10'000 * static_cast<long>(file.bytes().size())) + " (TAVO_MAX_RECORDS)");
  }
  Folder f;
  f.plot("in.pci", file.bytes());
  const auto r = f.run({"in.pci", "/FMT=HPGL", "/FILE=out", "/OPEN"});
  EXPECT_EQ(r.status, 1) << r.out;
  const auto last = last_lines(r, 2);
  ASSERT_EQ(last.size(), 2u) << r.out;
  EXPECT_NE(std::find(limits.begin(), limits.end(), last[0]), limits.end()) << r.out;
  EXPECT_EQ(last[1], "STOP [VECTR2]") << r.out;
  EXPECT_FALSE(r.contains_line("More than 100000 dashes in one line, drawn solid")) << r.out;
}

// SIGXFSZ is ignored: a file-size limit on the output is a write error, not a kill.
TEST(HostileInput, AFileSizeLimitOnTheOutputIsAWriteError) {
  // Few records whose long moves PCI writes in many parts.
  PciFile longMoves;
  Message m;
  m.search_address(1).pen_select(1).pen_down();
  for (int i = 0; i < 20; ++i) m.delta(i % 2 == 0 ? 200000 : -200000, 1000);
  longMoves.message(m);
  const struct {
    const char* format;
    std::vector<std::uint8_t> plot;
    std::uint64_t limit;  // room for the scratch file, not for the output
    const char* stop;
  } cases[] = {{"/FMT=PS", record_plot(), 84'000, "STOP [CCPS]"},
               {"/FMT=HPGL", record_plot(), 84'000, "STOP [CCHPGL]"},
               {"/FMT=PCI", longMoves.bytes(), 600, "STOP [WRTBUF]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Folder f;
    f.plot("in.pci", c.plot);
    const auto r = f.run({"in.pci", c.format, "/FILE=out", "/OPEN"}, c.limit);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(last_lines(r, 2), (std::vector<std::string>{"Write error output file", c.stop})) << r.out;
  }
}

}  // namespace
