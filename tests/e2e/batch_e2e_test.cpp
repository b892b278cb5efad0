// /BATCH as a user runs it over a folder of plots: output and log names, the line per file,
// the manifest, the exit status, a rerun, jobs, killed and slow children, interrupts, refused
// names, a full disk; and the pipe conventions (plot file "-", /FILE=-), /QUIET and --version.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"
#include "tests/support/usage_text.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A last newline gives no empty line, but a blank line between or after others does: "a\n\n"
// becomes "a" and "". That is why the tests expect the banner line followed by an empty string.
// Empty text gives no lines at all, so front() and back() need a check first.
Strings split_lines(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares whole lines, trailing blanks included, and pays no heed to the position, so a test need
// not know in which order the files of a batch finished.
bool has_line(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Filled by finish(). The status follows the shell's convention: the exit code, or 128 plus the
// signal number for a process that a signal ended.
struct Run {
  int status = -1;
  std::string out;
  std::string err;
  Strings lines;     // standard output
  Strings errLines;  // standard error: failures, warnings, stop lines
};

// Starts build/tavo in `dir` (optionally under `/bin/sh -c <shell>` with "$@" the arguments);
// standard input from `stdinFile` or /dev/null.
pid_t start(const fs::path& dir, const Strings& args, const fs::path& outFile, const fs::path& errFile,
            const std::string& stdinFile = "/dev/null", const std::string& shell = "",
            const std::map<std::string, std::string>& env = {}) {
  // The parent returns at once with the pid and leaves the waiting to finish(), so a test can
  // signal the process while it runs. The child never returns from here: its paths end in _exit or
  // in execve, which keeps the copied test process from running on and from flushing its buffers
  // twice.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // Done before the files are opened, so a relative stdinFile is taken from `dir`, as the program
  // takes the plot names. Status 127 is what a shell gives for a command it cannot start.
  if (::chdir(dir.c_str()) != 0) ::_exit(127);
  const int in = ::open(stdinFile.c_str(), O_RDONLY);
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A missing input file ends the child here with 127, before the program runs. Nothing is printed
  // then, as standard error is not redirected until the lines below.
  if (in < 0 || out < 0 || err < 0) ::_exit(127);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  // The environment is built from nothing, so settings in the tester's own shell cannot change a
  // result. A variable that is not set is left out and not passed on as an empty one.
  Strings envText;
  for (const char* keep : {"PATH", "HOME", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* v = std::getenv(keep)) envText.push_back(std::string(keep) + "=" + v);
  }
  // What a test hands over is appended to the kept variables, not merged with them: a name from
  // the list above would then be there twice.
  for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
  Strings argText;
  if (shell.empty()) {
    argText.push_back(TAVO_BINARY);
  } else {
    // The word after the script becomes $0, so "$@" is the program and its arguments, unsplit even
    // if they hold blanks. With "ulimit -f 32; exec" the script reads: ulimit -f 32; exec "$@".
    // The exec makes the program take the shell's place, and its pid stays the one returned.
    argText = {"/bin/sh", "-c", shell + " \"$@\"", "sh", TAVO_BINARY};
  }
  argText.insert(argText.end(), args.begin(), args.end());
  // The pointers lead into the strings of argText and envText, so neither vector may change after
  // this. execve wants both arrays closed by a null pointer, and it does not search PATH: the
  // first entry has to be a path that still holds after the chdir.
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

// Blocks until the process has ended and reads its files only then, so the text is complete. It
// also reaps the process, so it is called once for a start(). A process ended by SIGKILL gives 128
// + 9 = 137.
Run finish(pid_t pid, const fs::path& outFile, const fs::path& errFile) {
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Run r;
  // The two cases exclude each other: the exit code may be read only after a normal end, the
  // signal number only after a death by signal.
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  r.out = support::read_file(outFile);
  r.err = support::read_file(errFile);
  r.lines = split_lines(r.out);
  r.errLines = split_lines(r.err);
  return r;
}

// Starts and waits in one step. The captured streams go to a folder of their own, so a listing of
// `dir` shows only what the program and the test put there; the --version test relies on that when
// it checks for an empty folder.
Run run(const fs::path& dir, const Strings& args, const std::string& stdinFile = "/dev/null",
        const std::string& shell = "", const std::map<std::string, std::string>& env = {}) {
  support::TempDir io;
  const auto pid = start(dir, args, io / "out", io / "err", stdinFile, shell, env);
  return finish(pid, io / "out", io / "err");
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent) {
  // With the error code a /proc that cannot be opened gives an empty loop and no exception, and so
  // no children.
  std::vector<pid_t> kids;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const auto name = entry.path().filename().string();
    // Processes are the entries named by digits alone; others such as "self" or "meminfo" are
    // passed over.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while it is read: its stat is then empty.
    std::string text;
    if (std::FILE* f = std::fopen((entry.path() / "stat").c_str(), "r")) {
      // The parent's pid is the fourth field of the line, so its beginning is enough and the rest
      // may be cut off.
      char buf[512];
      text.assign(buf, std::fread(buf, 1, sizeof buf, f));
      std::fclose(f);
    }
    // The second field is the command name in parentheses, which may itself hold blanks and
    // parentheses, so the fields are counted from the last one. From "12 (a) b) S 7 1" the text
    // after it is "S 7 1": state S, parent 7.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid == parent) kids.push_back(std::stoi(name));
  }
  return kids;
}

// Polls up to 1000 times with 5 ms between, so it gives up after some five seconds or a little
// more. An empty result means that too few children were seen; callers must check the size before
// they use front(). More than `count` may come back.
std::vector<pid_t> wait_for_children(pid_t parent, std::size_t count) {
  for (int i = 0; i < 1000; ++i) {
    auto kids = children_of(parent);
    if (kids.size() >= count) return kids;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {};
}

// A small plot of `n` squares on pen 1 (n + 1 plots apart by nothing else).
support::PciFile squares(int n) {
  // Square i has its corner at (200i, 200i) and sides of 1000, so neighbours overlap. One square
  // is the 4 vectors the tests expect of one.pci; for the 40 of Many.PCI they expect 199, which is
  // 40 * 4 sides plus 39, one for each step to the next square.
  support::Sketch s;
  support::Message start;
  s.command(start.search_address(1));
  s.pen(1);
  for (int i = 0; i < n; ++i) {
    const long long o = 200LL * i;
    s.polyline({{o, o}, {o + 1000, o}, {o + 1000, o + 1000}, {o, o + 1000}, {o, o}});
  }
  support::Message end;
  s.command(end.end_of_plot());
  // The framing is that of the house sample, so the one TAVO.CFG that Archive writes fits these
  // plots as well.
  support::PciFile file(support::house_sample().framing());
  for (const auto& m : s.messages()) file.message(m);
  return file;
}

// A plot that takes its run some ten seconds: long, wide lines on the largest page at 600 dpi.
support::PciFile slow_plot() {
  // The end points differ by i % 7 only, from y = 40000 down to 39940, so the 20000 lines lie
  // almost on one another. The time comes from their number and from the width set in
  // kSlowSwitches, not from the size of the drawing.
  support::Sketch s;
  support::Message start;
  s.command(start.search_address(1));
  s.pen(1);
  for (int i = 0; i < 20000; ++i) s.polyline({{0, 0}, {30000, 40000 - (i % 7) * 10}});
  support::Message end;
  s.command(end.end_of_plot());
  support::PciFile file(support::house_sample().framing());
  for (const auto& m : s.messages()) file.message(m);
  return file;
}
const Strings kSlowSwitches{"/FMT=PCL5+", "/PAPER=A2", "/WIDTH=999999999"};

// The archive: three good plots, a truncated one, a file that is no plot, and one that makes
// the decoder stop at a command it does not know.
struct Archive {
  support::TempDir dir;
  // The mixed case of Many.PCI shows that outputs keep the name as typed (out/Many.hpgl) while the
  // console prints it in upper case (MANY.PCI), and that an upper-case extension is replaced like
  // a lower-case one.
  Strings good{"house.pci", "one.pci", "Many.PCI"};
  Strings bad{"cut.pci", "text.pci", "unknown.pci"};
  Archive() {
    support::write_file(dir / "TAVO.CFG", support::config_text(support::house_sample().framing()));
    support::write_file(dir / "house.pci", support::house_sample().bytes());
    support::write_file(dir / "one.pci", squares(1).bytes());
    support::write_file(dir / "Many.PCI", squares(40).bytes());
    auto cut = support::house_sample().bytes();
    // The whole sample has 610 bytes, so the cut falls inside the plot. 300 is 12Ch, which comes
    // back as "Position 0000012C" in the error lines and as "bytes_read": 300 in the manifest;
    // change it and those texts change as well.
    cut.resize(300);
    support::write_file(dir / "cut.pci", cut);
    // These are 23 bytes with the newline, the number the stop line is expected to name.
    support::write_file(dir / "text.pci", std::string("hello world not a plot\n"));
    support::Message m;
    // 70 is 46h, the command that the stop line of this file names. The message itself is framed
    // properly, so the run gets past the link layer and fails in the decoder.
    m.search_address(1).value(70);
    support::PciFile unknown(support::house_sample().framing());
    unknown.message(m);
    support::write_file(dir / "unknown.pci", unknown.bytes());
    // The folder has to be there beforehand: a batch whose output folder does not exist stops
    // before any file.
    fs::create_directory(dir / "out");
  }
  Strings all() const {
    Strings names = good;
    names.insert(names.end(), bad.begin(), bad.end());
    return names;
  }
  // The good files come first, then the bad ones, then the switches of the test.
  Strings batch(const Strings& extra) const {
    Strings args{"/BATCH"};
    for (const auto& n : all()) args.push_back(n);
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

// The manifest lines, each checked to be one whole object.
Strings manifest_lines(const fs::path& path) {
  // A line that was cut off, or two written into each other at an end, shows by its first or last
  // characters. The object is not parsed. The checks do not stop the test, so the lines are
  // returned even if one is wrong.
  auto lines = split_lines(support::read_file(path));
  for (const auto& l : lines) {
    EXPECT_TRUE(l.starts_with("{\"input\": ") && l.ends_with("}")) << l;
  }
  return lines;
}

// Gives the first match, and a manifest grows from run to run, so after a rerun this is the line
// of the oldest run. Tests that want a later one delete the manifest between runs or search the
// lines themselves. The closing quote is part of the comparison, so a longer name with the same
// beginning does not match.
std::string manifest_line_of(const Strings& lines, const std::string& input) {
  for (const auto& l : lines) {
    if (l.starts_with("{\"input\": \"" + input + "\"")) return l;
  }
  return "";
}

// Converts the mixed archive once and holds the results against separate runs of the good files,
// so the batch may add nothing to an output or a log and leave nothing out.
TEST(BatchE2eTest, ArchiveConvertsWithNamesLogsManifestAndFailures) {
  Archive a;
  const auto r = run(a.dir.path(), a.batch({"/FMT=HPGL", "/FILE=out", "/MANIFEST=out/manifest.jsonl"}));
  // One failed file is enough for status 1, though three others were converted.
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(r.lines.at(0), "TAVO 1.00b 10 Dec 1995");
  EXPECT_TRUE(has_line(r.lines, "HOUSE.PCI -> out/house.hpgl  1 plot, 103 vectors")) << r.out;
  EXPECT_TRUE(has_line(r.lines, "ONE.PCI -> out/one.hpgl  1 plot, 4 vectors")) << r.out;
  EXPECT_TRUE(has_line(r.lines, "MANY.PCI -> out/Many.hpgl  1 plot, 199 vectors")) << r.out;
  EXPECT_TRUE(has_line(r.errLines, "CUT.PCI  FAILED  STOP [RDBUFF] EOF reached")) << r.err;
  EXPECT_TRUE(has_line(r.errLines, "TEXT.PCI  FAILED  STOP [TAVO] 23 bytes read, no sync sequence found")) << r.err;
  EXPECT_TRUE(has_line(r.errLines, "UNKNOWN.PCI  FAILED  STOP [DATMSG] Command not recognized: 46h")) << r.err;
  ASSERT_FALSE(r.lines.empty());
  // Only the beginning is compared, since the time taken follows.
  EXPECT_TRUE(r.lines.back().starts_with("6 files: 3 converted, 0 skipped, 3 failed, 0 refused in ")) << r.out;

  // Every output and log equals what a run of the one file writes and prints.
  fs::create_directory(a.dir / "single");
  for (const auto& name : a.good) {
    SCOPED_TRACE(name);
    const auto stem = fs::path(name).stem().string();
    const auto single = run(a.dir.path(), {name, "/FMT=HPGL", "/FILE=single/" + stem + ".hpgl"});
    ASSERT_EQ(single.status, 0) << single.out;
    EXPECT_EQ(support::read_file(a.dir / ("out/" + stem + ".hpgl")), support::read_file(a.dir / ("single/" + stem + ".hpgl")));
    // The console names the output in upper case, so the two logs differ only in the folder:
    // "SINGLE/HOUSE.HPGL" has to become "OUT/HOUSE.HPGL". If the text were not there, replace
    // would throw and the test would fail.
    auto expectedLog = single.out;
    expectedLog.replace(expectedLog.find("SINGLE/"), 7, "OUT/");
    EXPECT_EQ(support::read_file(a.dir / ("out/" + stem + ".hpgl.log")), expectedLog);
  }
  // A failed file keeps its log and leaves no output.
  for (const auto& name : a.bad) {
    SCOPED_TRACE(name);
    const auto stem = fs::path(name).stem().string();
    EXPECT_FALSE(fs::exists(a.dir / ("out/" + stem + ".hpgl")));
    const auto log = split_lines(support::read_file(a.dir / ("out/" + stem + ".hpgl.log")));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().starts_with("STOP [")) << log.back();
  }

  const auto manifest = manifest_lines(a.dir / "out/manifest.jsonl");
  EXPECT_EQ(manifest.size(), 6u);
  // The whole line is compared, so a new, missing or moved field shows. Only the time cannot be
  // known: the end of the expected text, from the last blank on, such as "0.01}", is taken from
  // the line itself.
  EXPECT_EQ(manifest_line_of(manifest, "house.pci"),
            "{\"input\": \"house.pci\", \"outputs\": [\"out/house.hpgl\"], \"log\": \"out/house.hpgl.log\", "
            "\"status\": \"converted\", \"stop\": null, \"message\": null, \"error_lines\": [], \"exit_status\": 0, "
            "\"signal\": null, \"bytes_read\": 610, \"messages\": 5, \"plots\": 1, \"vectors\": 103, "
            "\"extents_mm\": {\"xmin\": 0.00, \"ymin\": 0.00, \"xmax\": 162.50, \"ymax\": 140.00}, "
            "\"code_extents_mm\": {\"xmin\": 0.00, \"ymin\": 0.00, \"xmax\": 162.50, \"ymax\": 140.00}, "
            "\"pens_used\": [1, 2, 3, 4], \"link\": {\"sync_count\": 1, \"sync\": 2, \"eom\": 3, \"checksum\": true, "
            "\"xon_xoff\": true, \"source\": \"file\"}, \"seconds\": "
                + manifest_line_of(manifest, "house.pci").substr(manifest_line_of(manifest, "house.pci").rfind(' ') + 1));
  const auto cut = manifest_line_of(manifest, "cut.pci");
  EXPECT_NE(cut.find("\"outputs\": [], \"log\": \"out/cut.hpgl.log\", \"status\": \"failed\", \"stop\": \"RDBUFF\", "
                     "\"message\": \"EOF reached\", \"error_lines\": [\"EOF reached\", \"Position 0000012C \", "
                     "\"Data message 2\"], \"exit_status\": 1, \"signal\": null, \"bytes_read\": 300"),
            std::string::npos)
      << cut;
}

TEST(BatchE2eTest, RerunSkipsDoneFilesAndRetriesFailedOnes) {
  Archive a;
  run(a.dir.path(), a.batch({"/FMT=PS", "/MANIFEST=m.jsonl"}));
  // Kept to show below that a skipped output is left byte for byte as it was.
  const auto housePs = support::read_file(a.dir / "house.ps");
  const auto r = run(a.dir.path(), a.batch({"/FMT=PS", "/MANIFEST=m.jsonl"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_line(r.lines, "HOUSE.PCI -> house.ps  skipped, output exists")) << r.out;
  EXPECT_TRUE(has_line(r.lines, "MANY.PCI -> Many.ps  skipped, output exists")) << r.out;
  EXPECT_TRUE(has_line(r.errLines, "CUT.PCI  FAILED  STOP [RDBUFF] EOF reached")) << r.err;
  EXPECT_TRUE(r.lines.back().starts_with("6 files: 0 converted, 3 skipped, 3 failed, 0 refused in ")) << r.out;
  EXPECT_EQ(support::read_file(a.dir / "house.ps"), housePs);
  // The manifest grows by the second run's lines; the skipped files name their output.
  const auto manifest = manifest_lines(a.dir / "m.jsonl");
  // Six lines from the first run and six from the second, as the file is appended to and not
  // written anew.
  EXPECT_EQ(manifest.size(), 12u);
  EXPECT_NE(manifest.back().find("\"status\": \"failed\""), std::string::npos);
  // manifest_line_of() would find the "converted" line of the first run, so all lines are searched
  // for the skipped one.
  bool skipped = false;
  for (const auto& l : manifest) {
    skipped = skipped || l.starts_with("{\"input\": \"house.pci\", \"outputs\": [\"house.ps\"], \"log\": null, "
                                       "\"status\": \"skipped\"");
  }
  EXPECT_TRUE(skipped);

  // With only good files left to do the run succeeds; /OPEN converts them again.
  const Strings good{"/BATCH", "house.pci", "one.pci", "/FMT=PS"};
  // Both outputs exist from the runs above, so this run only skips, and skipping counts as
  // success.
  EXPECT_EQ(run(a.dir.path(), good).status, 0);
  const auto again = run(a.dir.path(), {"/BATCH", "house.pci", "one.pci", "/FMT=PS", "/OPEN"});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(has_line(again.lines, "HOUSE.PCI -> house.ps  1 plot, 103 vectors")) << again.out;
}

// Every file of a folder, named by their folder listing.
std::map<std::string, std::string> folder_files(const fs::path& dir) {
  // A directory is listed in no fixed order; the map sorts by name and lets two folders be
  // compared file by file.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = support::read_file(e.path());
  return files;
}

// The three formats write to the same two folders under different extensions, so files of the
// earlier rounds stay and are compared again. The number of jobs must show neither in a name nor
// in a byte.
TEST(BatchE2eTest, OneJobAndEightJobsWriteTheSameFiles) {
  Archive a;
  fs::create_directory(a.dir / "one");
  fs::create_directory(a.dir / "eight");
  for (const auto& format : {"/FMT=PCL5", "/FMT=PCI", "/FMT=HPGL2"}) {
    SCOPED_TRACE(format);
    const auto r1 = run(a.dir.path(), a.batch({format, "/FILE=one", "/JOBS=1", "/OPEN"}));
    const auto r8 = run(a.dir.path(), a.batch({format, "/FILE=eight", "/JOBS=8", "/OPEN"}));
    EXPECT_EQ(r1.status, 1);
    EXPECT_EQ(r8.status, 1);
    auto one = folder_files(a.dir / "one");
    auto eight = folder_files(a.dir / "eight");
    // Equal numbers, and each name of the one folder found in the other, together mean that both
    // hold the same names.
    ASSERT_EQ(one.size(), eight.size());
    for (auto& [name, bytes] : one) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(eight.contains(name));
      auto other = eight[name];
      // Logs name their folder.
      if (name.ends_with(".log")) {
        // Log text has the folder in upper case, so EIGHT/HOUSE.PCL becomes ONE/HOUSE.PCL. The
        // loop ends because the replacement does not contain the text searched for.
        for (auto at = other.find("EIGHT/"); at != std::string::npos; at = other.find("EIGHT/")) other.replace(at, 6, "ONE/");
      }
      EXPECT_EQ(bytes, other);
    }
  }
  // A PCI output gets ".out" in its name, so it would not take the name of its input even in the
  // same folder.
  EXPECT_TRUE(fs::exists(a.dir / "one/house.out.pci"));
  EXPECT_TRUE(fs::exists(a.dir / "one/house.pcl"));
  EXPECT_TRUE(fs::exists(a.dir / "one/house.hg2"));
}

// Hidden files of outputs that are not whole (".tavo-..."), left in a folder.
Strings hidden_files(const fs::path& dir) {
  // Looks in this one folder and not below it. The tests expect an empty list after a kill, a time
  // limit or an interrupt.
  Strings names;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().starts_with(".tavo-")) names.push_back(e.path().filename().string());
  }
  return names;
}

// The archive with the slow plot first; one job, so the slow plot's run is the only child.
struct SlowArchive : Archive {
  // The base has already made the folder and its files. slow.pci is in neither `good` nor `bad`,
  // so all() and batch() do not name it; slow_batch() does.
  SlowArchive() { support::write_file(dir / "slow.pci", slow_plot().bytes()); }
  Strings slow_batch(const Strings& extra) const {
    // With one job house.pci has to wait for the slow plot. A test can thus tell whether the batch
    // went on to it (kill, time limit) or did not (interrupt).
    Strings args{"/BATCH", "slow.pci", "house.pci", "/JOBS=1", "/MANIFEST=m.jsonl"};
    args.insert(args.end(), kSlowSwitches.begin(), kSlowSwitches.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }
};

// Kills the child and not the batch: the batch has to notice the signal, report it in its three
// places (console, log, manifest), clear away the unfinished output and go on to house.pci.
TEST(BatchE2eTest, KilledChildIsReportedAndTheBatchGoesOn) {
  SlowArchive a;
  support::TempDir io;
  const auto pid = start(a.dir.path(), a.slow_batch({}), io / "out", io / "err");
  const auto kids = wait_for_children(pid, 1);
  ASSERT_EQ(kids.size(), 1u);
  // Killed once it is converting: its log has the lines of the input pass.
  for (int i = 0; i < 1000 && support::read_file(a.dir / "slow.pcl.log").find("Input file: SLOW.PCI") == std::string::npos; ++i) {
    // The wait ends after 1000 rounds even if the line has not come. The signal is then sent all
    // the same, and the check of the log below fails.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(kids.front(), SIGKILL);
  const auto r = finish(pid, io / "out", io / "err");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.errLines, "SLOW.PCI  FAILED  killed by signal 9 (Killed)")) << r.err;
  EXPECT_TRUE(has_line(r.lines, "HOUSE.PCI -> house.pcl  1 plot, 103 vectors")) << r.out;
  EXPECT_FALSE(fs::exists(a.dir / "slow.pcl"));
  const auto log = split_lines(support::read_file(a.dir / "slow.pcl.log"));
  ASSERT_FALSE(log.empty());
  // The batch adds the reason as the last line of the child's log, after what the child had
  // printed itself.
  EXPECT_EQ(log.back(), "Batch: killed by signal 9 (Killed)");
  // The log holds what the run printed before it was killed.
  EXPECT_EQ(log.front(), "TAVO 1.00b 10 Dec 1995");
  EXPECT_TRUE(has_line(log, "Input file: SLOW.PCI"));
  EXPECT_TRUE(hidden_files(a.dir.path()).empty());
  // A killed run has a signal and no exit status, and counts that are not known are null and not
  // 0, so a reader of the manifest can tell them from an empty plot.
  const auto slow = manifest_line_of(manifest_lines(a.dir / "m.jsonl"), "slow.pci");
  EXPECT_NE(slow.find("\"status\": \"failed\", \"stop\": null, \"message\": \"killed by signal 9 (Killed)\", "
                      "\"error_lines\": [], \"exit_status\": null, \"signal\": 9, \"bytes_read\": null"),
            std::string::npos)
      << slow;
}

TEST(BatchE2eTest, TimeLimitKillsTheSlowFile) {
  SlowArchive a;
  // The limit is for one file and not for the batch: the slow plot needs far longer than 1.5 s,
  // while house.pci after it still gets its own time. The value may have a fraction and is printed
  // as given.
  const auto r = run(a.dir.path(), a.slow_batch({"/TIMEOUT=1.5"}));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(has_line(r.errLines, "SLOW.PCI  FAILED  time limit of 1.5 s reached")) << r.err;
  EXPECT_TRUE(hidden_files(a.dir.path()).empty());
  EXPECT_TRUE(has_line(r.lines, "HOUSE.PCI -> house.pcl  1 plot, 103 vectors")) << r.out;
  EXPECT_FALSE(fs::exists(a.dir / "slow.pcl"));
}

TEST(BatchE2eTest, InterruptStopsTheChildrenAndKeepsTheManifestWhole) {
  // Ctrl-C on a terminal signals the whole process group: the parent, or a child first.
  for (const auto& [sig, toChild] : {std::pair{SIGINT, false}, std::pair{SIGTERM, false}, std::pair{SIGINT, true}}) {
    SCOPED_TRACE(std::to_string(sig) + (toChild ? " to the child" : " to the batch"));
    // A fresh archive in each round, as outputs and manifest lines of the round before would
    // change the counts.
    SlowArchive a;
    support::TempDir io;
    const auto pid = start(a.dir.path(), a.slow_batch({}), io / "out", io / "err");
    const auto kids = wait_for_children(pid, 1);
    ASSERT_EQ(kids.size(), 1u);
    ::kill(toChild ? kids.front() : pid, sig);
    const auto r = finish(pid, io / "out", io / "err");
    // The batch catches the signal and ends by itself with 1. Dying of it would give 128 + 2 = 130
    // for SIGINT or 128 + 15 = 143 for SIGTERM.
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has_line(r.errLines, "SLOW.PCI  INTERRUPTED")) << r.err;
    // Expected in all three rounds, so a batch whose child alone got the signal stops as if it had
    // been signalled itself.
    EXPECT_TRUE(has_line(r.errLines, "Interrupted by signal " + std::to_string(sig))) << r.err;
    // The time at the end is copied from the line itself; the rest has to match. Both files count
    // as not done: the one stopped and the one not yet begun.
    EXPECT_TRUE(has_line(r.lines, "2 files: 0 converted, 0 skipped, 0 failed, 0 refused, 2 not done in " +
                                      r.lines.back().substr(r.lines.back().rfind(" in ") + 4)))
        << r.out;
    EXPECT_FALSE(fs::exists(a.dir / "slow.pcl"));
    EXPECT_FALSE(fs::exists(a.dir / "house.pcl"));
    EXPECT_TRUE(hidden_files(a.dir.path()).empty());
    const auto manifest = manifest_lines(a.dir / "m.jsonl");
    // Only slow.pci has a line. house.pci was not started and so leaves none, though the summary
    // counts it.
    ASSERT_EQ(manifest.size(), 1u);
    EXPECT_NE(manifest[0].find("\"status\": \"interrupted\""), std::string::npos);
    EXPECT_TRUE(children_of(pid).empty());
  }
}

TEST(BatchE2eTest, NamesThatWouldOverwriteAreRefused) {
  Archive a;
  // Both copies have the stem "house" and would become out/house.hpgl. The first named gets the
  // output and the second is refused, so no result is lost without a word.
  fs::create_directories(a.dir / "a");
  fs::create_directories(a.dir / "b");
  fs::copy_file(a.dir / "house.pci", a.dir / "a/house.pci");
  fs::copy_file(a.dir / "house.pci", a.dir / "b/house.pci");
  // A plot that already has the extension of the output. With /FILE=out it goes to out/plot.hpgl
  // and is no conflict; in the run without /FILE further down its output would be the input
  // itself.
  fs::copy_file(a.dir / "house.pci", a.dir / "plot.hpgl");
  fs::create_directory(a.dir / "out/one.hpgl");  // a folder where an output would go
  const auto r = run(a.dir.path(), {"/BATCH", "a/house.pci", "b/house.pci", "plot.hpgl", "one.pci", "/FMT=HPGL",
                                    "/FILE=out", "/OPEN", "/MANIFEST=m.jsonl"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has_line(r.lines, "A/HOUSE.PCI -> out/house.hpgl  1 plot, 103 vectors")) << r.out;
  EXPECT_TRUE(has_line(r.errLines, "B/HOUSE.PCI  REFUSED  output out/house.hpgl is already the output of A/HOUSE.PCI"))
      << r.err;
  EXPECT_TRUE(has_line(r.errLines, "ONE.PCI  REFUSED  output out/one.hpgl is not a file")) << r.err;
  EXPECT_TRUE(fs::is_directory(a.dir / "out/one.hpgl"));

  // /OPEN allows old outputs to be replaced, but not an input: the file must still hold the plot
  // afterwards.
  const auto self = run(a.dir.path(), {"/BATCH", "plot.hpgl", "/FMT=HPGL", "/OPEN"});
  EXPECT_EQ(self.status, 1);
  EXPECT_TRUE(has_line(self.errLines, "PLOT.HPGL  REFUSED  output plot.hpgl would replace an input")) << self.err;
  EXPECT_EQ(support::read_file(a.dir / "plot.hpgl"), support::read_file(a.dir / "house.pci"));
}

// Beyond the 15 tokens and 60 characters of a command line: every name counts and is used
// whole; a name that cannot be read fails alone.
TEST(BatchE2eTest, ManyLongNamesAreAllInputs) {
  Archive a;
  // The comma matters because one argument of an ordinary run may hold several tokens parted by
  // commas, as "house.pci,/QUIET,/FMT=GIF" does in the quiet test. In a batch the name must stay
  // in one piece.
  const std::string longName = "plot with blanks, a comma and more than sixty characters in its name.pci";
  fs::copy_file(a.dir / "house.pci", a.dir / longName);
  Strings args{"/BATCH", "/FMT=MAP", "/FILE=out", longName, "missing.pci"};
  for (int i = 0; i < 20; ++i) {
    const auto name = "copy" + std::to_string(i) + ".pci";
    fs::copy_file(a.dir / "one.pci", a.dir / name);
    args.push_back(name);
  }
  const auto r = run(a.dir.path(), args);
  EXPECT_EQ(r.status, 1);
  // The input is shown in upper case, the output as it is on disk. Taking off 4 characters removes
  // ".pci".
  EXPECT_TRUE(has_line(r.lines, "PLOT WITH BLANKS, A COMMA AND MORE THAN SIXTY CHARACTERS IN ITS NAME.PCI -> out/" +
                                    longName.substr(0, longName.size() - 4) + ".map  1 plot, 103 vectors"))
      << r.out;
  EXPECT_TRUE(has_line(r.errLines, "MISSING.PCI  FAILED  STOP [TAVO] Open error PCI plot file MISSING.PCI")) << r.err;
  EXPECT_FALSE(fs::exists(a.dir / "out/missing.map"));
  // 20 copies, the long name and the missing one make 22, of which only the missing one fails.
  EXPECT_TRUE(r.lines.back().starts_with("22 files: 21 converted, 0 skipped, 1 failed, 0 refused in ")) << r.out;
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(fs::exists(a.dir / ("out/copy" + std::to_string(i) + ".map"))) << i;
}

// The link settings switches apply to every file, and the manifest says where the settings
// came from.
TEST(BatchE2eTest, LinkSettingsOfEveryFile) {
  Archive a;
  fs::remove(a.dir / "TAVO.CFG");
  // Missing link settings are an error of the file and not of the command line: the batch runs,
  // and the failure line tells the user which switches help.
  const auto none = run(a.dir.path(), {"/BATCH", "house.pci", "one.pci", "/FMT=HPGL"});
  EXPECT_EQ(none.status, 1);
  EXPECT_TRUE(has_line(none.errLines, "HOUSE.PCI  FAILED  STOP [TAVO] Use /AUTO to guess the link settings or "
                                   "/CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>"))
      << none.err;

  for (const auto& [link, source] : {std::pair<std::string, std::string>{"/AUTO", "auto"}, {"/CFG=1;2;3;T;T", "cfg"}}) {
    SCOPED_TRACE(link);
    // /OPEN is needed from the second round on, as the outputs of the first would otherwise be
    // skipped.
    const auto r = run(a.dir.path(), {"/BATCH", "house.pci", "one.pci", "/FMT=HPGL", link, "/OPEN", "/MANIFEST=m.jsonl"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has_line(r.lines, "HOUSE.PCI -> house.hpgl  1 plot, 103 vectors")) << r.out;
    // Both ways must lead to the same settings, the 1;2;3 of /CFG being sync_count, sync and eom.
    // Only "source" tells them apart.
    const auto house = manifest_line_of(manifest_lines(a.dir / "m.jsonl"), "house.pci");
    EXPECT_NE(house.find("\"link\": {\"sync_count\": 1, \"sync\": 2, \"eom\": 3, \"checksum\": true, "
                         "\"xon_xoff\": true, \"source\": \"" + source + "\"}"),
              std::string::npos)
        << house;
    // Removed so that manifest_line_of() finds the line of the next round and not this one again.
    fs::remove(a.dir / "m.jsonl");
  }
}

TEST(BatchE2eTest, CommandLineErrorsStopBeforeAnyFile) {
  struct Case {
    Strings args;
    std::string message;
  } cases[] = {
      {{"/BATCH", "house.pci"}, "/BATCH needs an output format that writes files, e.g. /FMT=PS"},
      {{"/BATCH", "house.pci", "/FMT=SCRNM"}, "/BATCH needs an output format that writes files, e.g. /FMT=PS"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/LIST"}, "/LIST cannot be used with /BATCH"},
      {{"/BATCH", "/FMT=PS"}, "No PCI file specified"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/FILE=missing"}, "Output folder missing does not exist"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/FILE=house.pci"}, "Output folder house.pci is not a folder"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/FILE=-"}, "/FILE=- cannot be used with /BATCH"},
      {{"/BATCH", "-", "/FMT=PS"}, "Standard input cannot be a plot file of /BATCH"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/JOBS=0"}, "Wrong value in /JOBS=<n>, 1 to 1024"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/TIMEOUT=soon"}, "Wrong value in /TIMEOUT=<seconds>"},
      {{"/BATCH", "house.pci", "/fmt=gif"}, "Wrong format keyword GIF"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/BOGUS"}, "Wrong command line parameter /BOGUS"},
      {{"/BATCH", "house.pci", "/FMT=PS", "/MANIFEST=out/none/m.jsonl"}, "Open error manifest file out/none/m.jsonl"},
  };
  // These are errors of the command as a whole, so not even a log may appear for house.pci, which
  // is a good plot and would convert.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Archive a;
    const auto r = run(a.dir.path(), c.args);
    EXPECT_EQ(r.status, 1);
    // Only the banner and its blank line: without a summary line it is plain that the batch did
    // not begin.
    EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", ""})) << r.out;
    EXPECT_EQ(r.errLines, (Strings{c.message, "STOP [TAVO]"})) << r.err;
    EXPECT_FALSE(fs::exists(a.dir / "house.ps"));
    EXPECT_FALSE(fs::exists(a.dir / "house.ps.log"));
  }
  // The switches of a batch are refused in a run of one file.
  Archive a;
  // The other way round, a batch switch without /BATCH is an error and is not passed over in
  // silence.
  const auto r = run(a.dir.path(), {"house.pci", "/FMT=PS", "/FILE=x.ps", "/TIMEOUT=3"});
  EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", ""})) << r.out;
  EXPECT_EQ(r.errLines, (Strings{"/TIMEOUT= needs /BATCH", "STOP [TAVO]"})) << r.err;
}

// A folder no file can be made in (sysfs; root passes the permission check of the folder):
// the batch refuses it, or each file fails with the reason.
TEST(BatchE2eTest, FolderThatTakesNoFiles) {
  Archive a;
  const auto r = run(a.dir.path(), {"/BATCH", "house.pci", "/FMT=PS", "/FILE=/sys"});
  EXPECT_EQ(r.status, 1);
  ASSERT_GE(r.errLines.size(), 1u) << r.err;
  // Which of the two happens depends on the user who runs the test. Both are accepted, but both
  // have to name the folder or file concerned.
  if (r.errLines[0] == "Output folder /sys is not writable") {
    EXPECT_EQ(r.errLines, (Strings{"Output folder /sys is not writable", "STOP [TAVO]"}));
  } else {
    EXPECT_EQ(r.errLines.size(), 1u) << r.err;
    EXPECT_TRUE(r.errLines[0].starts_with("HOUSE.PCI  FAILED  Open error log file /sys/house.ps.log: ")) << r.err;
    // Banner, blank line and summary: here the batch did begin, unlike in the case above.
    ASSERT_EQ(r.lines.size(), 3u) << r.out;
    EXPECT_TRUE(r.lines[2].starts_with("1 file: 0 converted, 0 skipped, 1 failed, 0 refused in ")) << r.out;
  }
}

TEST(BatchE2eTest, FullDiskFailsTheFileAndKeepsNoPartOfIt) {
  Archive a;
  // Files of this shell may grow to 16 KiB: the HP-GL of 1000 squares (some 50 KiB) does not fit.
  support::write_file(a.dir / "big.pci", squares(1000).bytes());
  // The shell counts the limit in blocks of 512 bytes: 32 * 512 = 16384. It holds for a single
  // file and is inherited by the children, so the small plots before and after the big one still
  // fit.
  const auto r = run(a.dir.path(), {"/BATCH", "house.pci", "big.pci", "one.pci", "/FMT=HPGL", "/MANIFEST=m.jsonl"},
                     "/dev/null", "ulimit -f 32; exec");
  EXPECT_EQ(r.status, 1) << r.out;
  // A write error (the signal of the limit is ignored): of the scratch file or of the output.
  const auto big = std::find_if(r.errLines.begin(), r.errLines.end(), [](const std::string& l) { return l.starts_with("BIG.PCI  FAILED  "); });
  ASSERT_NE(big, r.errLines.end()) << r.err;
  // The scratch file or the output may reach the limit first, so either message will do.
  EXPECT_TRUE(*big == "BIG.PCI  FAILED  STOP [VECTR2] Write error temporary data file" ||
              big->find("Write error output file") != std::string::npos)
      << *big;
  EXPECT_FALSE(fs::exists(a.dir / "big.hpgl"));
  EXPECT_TRUE(fs::exists(a.dir / "one.hpgl"));
  EXPECT_TRUE(fs::exists(a.dir / "house.hpgl"));
  // The failed file has its line as well, so the manifest accounts for all three inputs.
  EXPECT_EQ(manifest_lines(a.dir / "m.jsonl").size(), 3u);
}

TEST(PipeE2eTest, PlotFromStandardInputOutputToStandardOutput) {
  Archive a;
  // The run with named files is the measure for both streams of the piped run: its output file and
  // its console text.
  const auto single = run(a.dir.path(), {"house.pci", "/FMT=HPGL2", "/FILE=house.hg2"});
  const auto piped = run(a.dir.path(), {"-", "/FMT=HPGL2", "/FILE=-"}, (a.dir / "house.pci").string());
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, support::read_file(a.dir / "house.hg2"));
  // The console text, all of it on standard error, names the streams "-".
  auto expected = single.out;
  // 21 is the length of "Input file: HOUSE.PCI" and 9 that of "HOUSE.HG2". The rest of the text
  // has to be the same in both runs.
  expected.replace(expected.find("Input file: HOUSE.PCI"), 21, "Input file: -");
  expected.replace(expected.find("HOUSE.HG2"), 9, "-");
  EXPECT_EQ(piped.err, expected);

  // Asked for only here, so the comparisons above do not depend on hp2xx.
  REQUIRE_TOOL("hp2xx");
  // start() appends "$@" to the script; the closing ":" takes these words and does nothing, so the
  // program is not started a second time. It also makes the status 0 whatever the pipeline did, so
  // the test looks at the files instead.
  const auto hp2xx = run(a.dir.path(), {}, "/dev/null",
                         "cat house.pci | " + std::string(TAVO_BINARY) +
                             " - /FMT=HPGL2 /FILE=- 2>console.txt | hp2xx -q -m eps -f house.eps -; :");
  EXPECT_EQ(support::read_file(a.dir / "console.txt"), expected);
  const auto eps = support::read_file(a.dir / "house.eps");
  EXPECT_TRUE(eps.starts_with("%!PS-Adobe")) << hp2xx.out << hp2xx.err;
}

// /AUTO reads the head of the plot before the run reads it all: standard input too.
TEST(PipeE2eTest, LinkGuessFromStandardInput) {
  Archive a;
  fs::remove(a.dir / "TAVO.CFG");
  const auto r = run(a.dir.path(), {"-", "/FMT=HPGL2", "/FILE=-", "/AUTO"}, (a.dir / "house.pci").string());
  EXPECT_EQ(r.status, 0) << r.err;
  // The same plot by name is the measure: had the bytes read for the guess been lost to the run
  // itself, the two outputs would differ.
  const auto single = run(a.dir.path(), {"house.pci", "/FMT=HPGL2", "/FILE=house.hg2", "/AUTO"});
  EXPECT_EQ(single.status, 0) << single.out;
  EXPECT_EQ(r.out, support::read_file(a.dir / "house.hg2"));
}

TEST(PipeE2eTest, ErrorsOfAPipeRunGoToStandardError) {
  Archive a;
  const auto r = run(a.dir.path(), {"-", "/FMT=HPGL", "/FILE=-"}, (a.dir / "cut.pci").string());
  EXPECT_EQ(r.status, 1);
  // The plot breaks off halfway, yet the next program in a pipe must get nothing at all, neither
  // part of a plot nor error text.
  EXPECT_TRUE(r.out.empty());
  const auto err = split_lines(r.err);
  ASSERT_GE(err.size(), 2u);
  EXPECT_EQ(err.back(), "STOP [RDBUFF]");
}

TEST(QuietE2eTest, OnlyTheMessageAndStopLineOfAnError) {
  Archive a;
  const auto ok = run(a.dir.path(), {"house.pci", "/FMT=PS", "/FILE=house.ps", "/QUIET"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "");
  EXPECT_TRUE(fs::exists(a.dir / "house.ps"));

  // Switches are taken in lower case too.
  const auto bad = run(a.dir.path(), {"cut.pci", "/FMT=PS", "/FILE=cut.ps", "/quiet"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  // The blank after the position belongs to the line and is compared with it.
  EXPECT_EQ(bad.errLines, (Strings{"EOF reached", "Position 0000012C ", "Data message 2", "STOP [RDBUFF]"})) << bad.err;
  // /QUIET has to work even though the command line turns out wrong at a later token: the banner
  // must not slip out first.
  const auto option = run(a.dir.path(), {"house.pci,/QUIET,/FMT=GIF"});
  EXPECT_EQ(option.out, "");
  EXPECT_EQ(option.errLines, (Strings{"Wrong format keyword GIF", "STOP [TAVO]"})) << option.err;

  // In a batch only the failures are shown.
  const auto batch = run(a.dir.path(), a.batch({"/FMT=HPGL", "/QUIET"}));
  EXPECT_EQ(batch.status, 1);
  // The banner stays in a quiet batch; the lines of converted files and the summary go.
  EXPECT_EQ(batch.lines, (Strings{"TAVO 1.00b 10 Dec 1995", ""})) << batch.out;
  // The order of the failures depends on which job ends first, so they are compared as a set.
  const std::set<std::string> lines(batch.errLines.begin(), batch.errLines.end());
  EXPECT_EQ(lines, (std::set<std::string>{"CUT.PCI  FAILED  STOP [RDBUFF] EOF reached",
                                          "TEXT.PCI  FAILED  STOP [TAVO] 23 bytes read, no sync sequence found",
                                          "UNKNOWN.PCI  FAILED  STOP [DATMSG] Command not recognized: 46h"}))
      << batch.err;
}

TEST(BatchE2eTest, HelpListsTheSwitches) {
  Archive a;
  Strings expected{"TAVO 1.00b 10 Dec 1995", ""};
  expected.insert(expected.end(), support::kUsageLines.begin(), support::kUsageLines.end());
  expected.insert(expected.end(), support::kHelpLines.begin(), support::kHelpLines.end());
  // Help is found anywhere among the arguments and comes before the work: status 0 and no output,
  // although the rest of the line is a valid batch.
  for (const char* help : {"/?", "--help", "-h"}) {
    const auto r = run(a.dir.path(), {"/BATCH", "house.pci", help, "/FMT=PS"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, expected) << r.out;
    EXPECT_FALSE(fs::exists(a.dir / "house.ps"));
  }
}

TEST(VersionE2eTest, NameVersionAndBanner) {
  // In the last case plot.pci does not exist in the empty folder, so the version has to be printed
  // before a plot file is looked for.
  for (const auto& args : {Strings{"--version"}, Strings{"/VERSION"}, Strings{"plot.pci", "/version"}}) {
    SCOPED_TRACE(args.front());
    support::TempDir dir;
    const auto r = run(dir.path(), args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.lines, (Strings{"tavo 1.0", "TAVO 1.00b 10 Dec 1995"}));
    // Asking for the version leaves no file behind, neither a log nor a scratch file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
  }
}

}  // namespace
