// Outputs that are whole or absent: a regular output file appears under its name only when the
// run ends normally; a stop, a signal or a race leaves no file, no hidden file, and never a
// damaged input. Also the open errors that name their reason.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A plot of `sides` unit moves around a rectangle of `width` steps: its outputs grow with
// `sides`, and different widths give different outputs.
support::PciFile rectangle_plot(long sides, int width = 200) {
  // The framing is left at the default of PciFile, and Workspace writes its TAVO.CFG from a
  // default Framing; a change to one side needs the same change to the other.
  support::PciFile file;
  support::Message head;
  head.search_address(1).pen_select(1).pen_down();
  file.message(head);
  const int moves[4][2] = {{width, 0}, {0, 150}, {-width, 0}, {0, -150}};
  // Each message holds up to 40 moves: 8 sides make one message, 20000 make 500. With no sides the
  // plot has just its head and end.
  for (long left = sides; left > 0;) {
    support::Message m;
    // `i` starts again at 0 in each message. As 40 is a multiple of 4, a full message ends on the
    // corner where it began, and the next one carries on around the same rectangle.
    for (int i = 0; i < 40 && left > 0; ++i, --left) m.delta(moves[i % 4][0], moves[i % 4][1]);
    file.message(m);
  }
  support::Message end;
  end.pen_up().end_of_plot();
  file.message(end);
  return file;
}

// A fresh folder with one plot and its configuration. Tests compare names() with an exact set, so
// whatever a run leaves behind shows up as an extra name.
struct Workspace {
  support::TempDir dir;
  explicit Workspace(long sides = 8) {
    support::write_file(dir / "TAVO.CFG", support::config_text(support::Framing{}));
    support::write_file(dir / "PLOT.PCI", rectangle_plot(sides).bytes());
  }
  support::RunResult run(const Strings& args, const std::map<std::string, std::string>& env = {}) const {
    return support::run_tavo(dir.path(), args, env);
  }
  // The names in the folder, hidden ones included.
  std::set<std::string> names() const {
    // directory_iterator leaves out "." and ".." but not other names with a leading dot, so a
    // forgotten .tavo- file is seen.
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) out.insert(e.path().filename().string());
    return out;
  }
};

const std::set<std::string> kInputsOnly{"PLOT.PCI", "TAVO.CFG"};

// With fewer than n lines the result is all of them, so a short output fails in the comparison
// with its text shown instead of stepping before the first line.
Strings tail(const support::RunResult& r, std::size_t n) {
  if (r.lines.size() < n) return r.lines;
  return Strings(r.lines.end() - static_cast<long>(n), r.lines.end());
}

TEST(WholeOutputs, ASuccessfulRunLeavesOnlyTheOutput) {
  Workspace w;
  const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(w.names(), (std::set<std::string>{"OUT.HPG", "PLOT.PCI", "TAVO.CFG"}));
  EXPECT_GT(fs::file_size(w.dir / "OUT.HPG"), 0u);
}

TEST(WholeOutputs, AStopMidWriteLeavesNoFile) {
  // The output is about twice the scratch file, so a file-size limit between the two stops the
  // writer in the middle of its output, with the stop line of the writer.
  Workspace w(20000);
  // A run without a limit measures the full size of the output, from which the limit below is
  // worked out.
  auto r = w.run({"PLOT.PCI", "/FMT=PS", "/FILE=FULL.PS"});
  ASSERT_EQ(r.status, 0) << r.out;
  const auto whole = static_cast<long long>(fs::file_size(w.dir / "FULL.PS"));
  // Reckoned at ten bytes a side, 200000 in all. The check below asks for an output above 300000
  // bytes; one of 400000 would give a limit of 300000, which leaves room for the scratch file but
  // not for the output.
  const long long scratch = 10LL * 20000;
  ASSERT_GT(whole, scratch + 100000) << "the output must outgrow the scratch file";
  // Removed so that the folder holds just the inputs again when the names are compared.
  fs::remove(w.dir / "FULL.PS");
  // The first pass has no earlier output. The second has one and may replace it, and a write that
  // fails must leave the old bytes in place.
  for (const bool overwrite : {false, true}) {
    SCOPED_TRACE(overwrite ? "/OPEN" : "new file");
    Strings args{"PLOT.PCI", "/FMT=PS", "/FILE=OUT.PS"};
    if (overwrite) {
      support::write_file(w.dir / "OUT.PS", std::string("old"));
      args.push_back("/OPEN");
    }
    support::TavoProcess p(w.dir.path(), args, {}, {.stdinText = {}, .fileSizeLimit = (whole + scratch) / 2, .ignoreHangup = false});
    r = p.wait();
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(tail(r, 2), (Strings{"Write error output file", "STOP [CCPS]"})) << r.out;
    if (overwrite) {
      EXPECT_EQ(support::read_file(w.dir / "OUT.PS"), "old");
      // The old file has been checked; without this the comparison of names would find it and the
      // pass would fail.
      fs::remove(w.dir / "OUT.PS");
    }
    EXPECT_EQ(w.names(), kInputsOnly);
  }
}

// Waits until the writer has put bytes into the hidden file of the run.
bool writing_started(const Workspace& w) {
  // Up to 2000 waits of 5 ms, so at least ten seconds pass before the answer is false.
  for (int i = 0; i < 2000; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    for (const auto& e : fs::directory_iterator(w.dir.path())) {
      // The file can be renamed or removed between the listing and the size query. The error code
      // keeps that from throwing, and it must be tested as well: on an error file_size returns the
      // largest value, which is also above 0.
      std::error_code ec;
      if (e.path().filename().string().starts_with(".tavo-") && fs::file_size(e.path(), ec) > 0 && !ec) return true;
    }
  }
  return false;
}

TEST(WholeOutputs, SignalsDuringALongConversionLeaveNoFile) {
  // Three million sides keep the writer busy long enough for a signal to reach it in mid-output.
  // The folder serves all the runs below, so a hidden file left by one would make writing_started
  // answer too early for the next.
  Workspace w(3'000'000);
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    support::TavoProcess p(w.dir.path(), {"PLOT.PCI", "/FMT=PS", "/FILE=OUT.PS"});
    ASSERT_TRUE(writing_started(w));
    p.send(sig);
    const auto r = p.wait();
    // The run must be reported as ended by the signal itself, not as an ordinary exit with an
    // error status.
    EXPECT_EQ(r.signal, sig) << r.out;
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(w.names(), kInputsOnly);
  }
  // A hang-up that the caller ignores (nohup) does not end the run.
  support::TavoProcess p(w.dir.path(), {"PLOT.PCI", "/FMT=PS", "/FILE=OUT.PS"}, {},
                         {.stdinText = {}, .fileSizeLimit = -1, .ignoreHangup = true});
  // The hang-up has to arrive while bytes are being written; sent earlier or later it would not
  // test the same thing.
  ASSERT_TRUE(writing_started(w));
  p.send(SIGHUP);
  const auto r = p.wait();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(w.names(), (std::set<std::string>{"OUT.PS", "PLOT.PCI", "TAVO.CFG"}));
}

TEST(WholeOutputs, ConcurrentOpenRunsLeaveOneCompleteOutput) {
  constexpr int kRuns = 8;
  Workspace w;
  std::vector<std::string> singles;
  for (int i = 0; i < kRuns; ++i) {
    const auto name = "IN" + std::to_string(i) + ".PCI";
    // Widths 100, 110 and so on up to 170 give each input an output of its own.
    support::write_file(w.dir / name, rectangle_plot(30000, 100 + 10 * i).bytes());
    // SINGLE.HPG is used again for each input, so from the second pass on /OPEN is needed to
    // replace it.
    const auto r = w.run({name, "/FMT=HPGL", "/FILE=SINGLE.HPG", "/OPEN"});
    ASSERT_EQ(r.status, 0) << r.out;
    singles.push_back(support::read_file(w.dir / "SINGLE.HPG"));
  }
  fs::remove(w.dir / "SINGLE.HPG");
  // If two single outputs were equal, the search below could not tell a whole output from a mixed
  // one as sharply, so all eight must differ.
  ASSERT_EQ(std::set<std::string>(singles.begin(), singles.end()).size(), static_cast<std::size_t>(kRuns));

  std::vector<std::unique_ptr<support::TavoProcess>> runs;
  // All the processes are started before the first wait, which lets them overlap. With /OPEN each
  // must succeed, whichever of them puts its file in place last.
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(std::make_unique<support::TavoProcess>(
        w.dir.path(), Strings{"IN" + std::to_string(i) + ".PCI", "/FMT=HPGL", "/FILE=SAME.HPG", "/OPEN"}));
  }
  for (auto& p : runs) EXPECT_EQ(p->wait().status, 0);
  const auto out = support::read_file(w.dir / "SAME.HPG");
  // Which run wins is left open. The bytes must equal one of the single outputs, so a file mixed
  // from two runs or cut short fails.
  EXPECT_NE(std::find(singles.begin(), singles.end(), out), singles.end()) << "not one single run's output";
  for (const auto& name : w.names()) EXPECT_FALSE(name.starts_with(".tavo-")) << name;
}

// Eight equal commands without /OPEN compete for one new name. One must end with status 0, and the
// others must give the message for an existing file even if the name was free when they started.
TEST(WholeOutputs, ConcurrentNewFileRunsLetOneWinAndRefuseTheRest) {
  constexpr int kRuns = 8;
  Workspace w(30000);
  std::vector<std::unique_ptr<support::TavoProcess>> runs;
  for (int i = 0; i < kRuns; ++i) {
    runs.push_back(
        std::make_unique<support::TavoProcess>(w.dir.path(), Strings{"PLOT.PCI", "/FMT=HPGL", "/FILE=NEW.HPG"}));
  }
  int won = 0;
  for (auto& p : runs) {
    const auto r = p->wait();
    if (r.status == 0) {
      ++won;
      continue;
    }
    EXPECT_EQ(tail(r, 3), (Strings{"Open error output file NEW.HPG", "File may already exist, use /OPEN to overwrite",
                                   "STOP [TAVO]"}))
        << r.out;
  }
  EXPECT_EQ(won, 1);
  // Compared before the check run below, which adds CHECK.HPG to the folder.
  EXPECT_EQ(w.names(), (std::set<std::string>{"NEW.HPG", "PLOT.PCI", "TAVO.CFG"}));
  // A run on its own gives the reference: the winner's file must be complete and untouched by the
  // runs that lost.
  const auto single = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=CHECK.HPG"});
  EXPECT_EQ(support::read_file(w.dir / "NEW.HPG"), support::read_file(w.dir / "CHECK.HPG"));
}

// The output is compared with the plot file by identity, not by name: a hard link has a different
// name and no link to follow, yet must be refused. Each case runs in a new workspace, as a failure
// could damage the plot.
TEST(WholeOutputs, TheOutputIsNeverThePlotFile) {
  struct Case {
    const char* name;
    const char* output;  // the /FILE= value
    // Makes the folder or link that the case needs; null where the plot file alone is enough.
    void (*prepare)(const fs::path& dir);
    // The name as the message shows it: letters in capitals, but "./" and "sub/.." kept as given,
    // not resolved.
    const char* shown;
  } cases[] = {
      {"same spelling", "PLOT.PCI", nullptr, "PLOT.PCI"},
      {"through ./", "./PLOT.PCI", nullptr, "./PLOT.PCI"},
      {"through a folder and ..", "sub/../PLOT.PCI", [](const fs::path& d) { fs::create_directory(d / "sub"); },
       "SUB/../PLOT.PCI"},
      {"a hard link", "HARD.PCI", [](const fs::path& d) { fs::create_hard_link(d / "PLOT.PCI", d / "HARD.PCI"); },
       "HARD.PCI"},
      {"a symbolic link", "LINK.PCI", [](const fs::path& d) { fs::create_symlink("PLOT.PCI", d / "LINK.PCI"); },
       "LINK.PCI"},
  };
  for (const auto& c : cases) {
    // Without /OPEN the name also counts as an existing file, yet the message must still be the
    // one about the plot file. With /OPEN nothing else would stop the overwriting.
    for (const bool overwrite : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (overwrite ? ", /OPEN" : ""));
      Workspace w;
      if (c.prepare != nullptr) c.prepare(w.dir.path());
      const auto before = support::read_file(w.dir / "PLOT.PCI");
      const auto namesBefore = w.names();
      Strings args{"PLOT.PCI", "/FMT=PCI", std::string("/FILE=") + c.output};
      if (overwrite) args.push_back("/OPEN");
      const auto r = w.run(args);
      EXPECT_EQ(r.status, 1);
      // The whole output is compared here, so no report line may come between the banner and the
      // error.
      EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", std::string("Open error output file ") + c.shown,
                                  "Output file is the PCI plot file", "STOP [TAVO]"}))
          << r.out;
      EXPECT_EQ(support::read_file(w.dir / "PLOT.PCI"), before);
      EXPECT_EQ(w.names(), namesBefore);
    }
  }
  // The plot file named through a link is the same file too.
  Workspace w;
  // Here the link is on the input side and the output carries the real name, so comparing the two
  // names would not find the match.
  fs::create_symlink("PLOT.PCI", w.dir / "VIA.PCI");
  const auto r = w.run({"VIA.PCI", "/FMT=PCI", "/FILE=PLOT.PCI", "/OPEN"});
  EXPECT_EQ(tail(r, 2), (Strings{"Output file is the PCI plot file", "STOP [TAVO]"})) << r.out;
}

TEST(WholeOutputs, SymbolicLinksAsTheOutputName) {
  {
    // With /OPEN the link itself is replaced; the file it pointed to keeps its bytes.
    Workspace w;
    support::write_file(w.dir / "target.txt", std::string("keep me"));
    fs::create_symlink("target.txt", w.dir / "OUT.HPG");
    const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG", "/OPEN"});
    EXPECT_EQ(r.status, 0) << r.out;
    // is_symlink looks at the link and is_regular_file follows it, so both checks are needed to
    // show that a plain file took the link's place.
    EXPECT_FALSE(fs::is_symlink(w.dir / "OUT.HPG"));
    EXPECT_TRUE(fs::is_regular_file(w.dir / "OUT.HPG"));
    EXPECT_EQ(support::read_file(w.dir / "target.txt"), "keep me");
  }
  for (const bool dangling : {false, true}) {
    // Without /OPEN a link of that name counts as an existing file, even one that points nowhere.
    SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
    Workspace w;
    if (!dangling) support::write_file(w.dir / "target.txt", std::string("keep me"));
    fs::create_symlink("target.txt", w.dir / "OUT.HPG");
    const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(tail(r, 3), (Strings{"Open error output file OUT.HPG", "File may already exist, use /OPEN to overwrite",
                                   "STOP [TAVO]"}))
        << r.out;
    EXPECT_TRUE(fs::is_symlink(w.dir / "OUT.HPG"));
    // For the dangling link this shows that the refused run did not create the target through it.
    EXPECT_EQ(fs::exists(w.dir / "target.txt"), !dangling);
  }
  {
    // A link into another folder: the new file is made beside the link, not beside its target.
    Workspace w;
    fs::create_directory(w.dir / "elsewhere");
    fs::create_symlink("elsewhere/target.hpg", w.dir / "OUT.HPG");
    const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG", "/OPEN"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_regular_file(w.dir / "OUT.HPG"));
    // Nothing may be left in the target's folder, neither the output nor a hidden file.
    EXPECT_TRUE(fs::is_empty(w.dir / "elsewhere"));
  }
}

TEST(WholeOutputs, DevicesAreWrittenDirectly) {
  Workspace w;
  // A plain file serves as the COM1 device through TAVO_DEV_COM1. It exists before the run and no
  // /OPEN is given, yet the run must write to it, since a device is not subject to the rule for
  // existing files.
  support::write_file(w.dir / "com1", std::string());
  auto r = w.run({"PLOT.PCI", "/FMT=HPGL"}, {{"TAVO_DEV_COM1", (w.dir / "com1").string()}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_GT(fs::file_size(w.dir / "com1"), 0u);
  r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=/dev/null", "/OPEN"});
  EXPECT_EQ(r.status, 0) << r.out;
  // Had the run put a finished file in place under this name, as it does for regular outputs,
  // /dev/null would no longer be a character device.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Without /OPEN a device name that is not a DOS name is refused as an existing file, as ever.
  r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=/dev/null"});
  EXPECT_EQ(tail(r, 3),
            (Strings{"Open error output file /DEV/NULL", "File may already exist, use /OPEN to overwrite", "STOP [TAVO]"}));
  EXPECT_EQ(w.names(), (std::set<std::string>{"PLOT.PCI", "TAVO.CFG", "com1"}));
}

// In each case one file cannot be opened, either the output or the scratch file. The line after
// the open error gives the system's reason.
TEST(WholeOutputs, OpenErrorsNameTheirReason) {
  struct Case {
    const char* name;
    Strings args;
    std::map<std::string, std::string> env;
    // The last lines of the run, as many as are listed. The scratch file named NUL has no reason
    // line, so its list has two entries and not three.
    Strings lines;
  } cases[] = {
      {"output under a plain file", {"PLOT.PCI", "/FMT=HPGL", "/FILE=TAVO.CFG/OUT"}, {},
       {"Open error output file TAVO.CFG/OUT", "Not a directory", "STOP [TAVO]"}},
      {"output in a missing folder", {"PLOT.PCI", "/FMT=HPGL", "/FILE=none/OUT", "/OPEN"}, {},
       {"Open error output file NONE/OUT", "No such file or directory", "STOP [TAVO]"}},
      {"scratch file in a missing folder", {"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TAVOTMP", "none/v.tmp"}},
       {"Open error temporary data file", "No such file or directory", "STOP [TAVO]"}},
      {"scratch file that exists", {"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TAVOTMP", "TAVO.CFG"}},
       {"Open error temporary data file", "File exists", "STOP [TAVO]"}},
      {"scratch folder that is missing", {"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TMPDIR", "/nonexistent-tavo"}},
       {"Open error temporary data file", "No such file or directory", "STOP [TAVO]"}},
      {"scratch file named by a device", {"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TAVOTMP", "NUL"}},
       {"Open error temporary data file", "STOP [TAVO]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    const auto r = w.run(c.args, c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(tail(r, c.lines.size()), c.lines) << r.out;
    // A failed open of the scratch file must not leave an output either, and the TAVO.CFG given as
    // scratch file must still be there.
    EXPECT_EQ(w.names(), kInputsOnly);
  }
}

// Opening a FIFO that has no writer normally blocks, and /dev/zero has no end, so a run that tried
// to read one of them would hang. That these runs finish is part of the test.
TEST(WholeOutputs, FifosAndDevicesAreRefusedAsInputs) {
  struct Case {
    const char* name;
    Strings args;
    std::map<std::string, std::string> env;
    bool configFifo;  // TAVO.CFG replaced by a FIFO
    Strings lines;
  } cases[] = {
      {"plot file that is a FIFO", {"FIFO.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {}, false,
       {"Open error PCI plot file FIFO.PCI", "Not a regular file", "STOP [TAVO]"}},
      {"plot file that is a device", {"/dev/zero", "/FMT=HPGL", "/FILE=OUT.HPG"}, {}, false,
       {"Open error PCI plot file /DEV/ZERO", "Not a regular file", "STOP [TAVO]"}},
      {"TAVO.CFG that is a FIFO", {"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {}, true,
       {"Open error configuration file", "Not a regular file", "STOP [TAVO]"}},
      {"TAVOCFG naming a FIFO", {"PLOT.PCI", "/LIST"}, {{"TAVOCFG", "FIFO.PCI"}}, false,
       {"Using configuration file FIFO.PCI", "Open error configuration file", "Not a regular file", "STOP [TAVO]"}},
      {"TAVOCFG naming an endless device", {"PLOT.PCI", "/LIST"}, {{"TAVOCFG", "/dev/zero"}}, false,
       {"Using configuration file /dev/zero", "Open error configuration file", "Not a regular file", "STOP [TAVO]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    ASSERT_EQ(::mkfifo((w.dir / "FIFO.PCI").c_str(), 0600), 0);
    // mkfifo fails on a name that exists, so the plain TAVO.CFG has to go before a FIFO can take
    // its place. In the TAVOCFG cases its absence leaves the named file as the configuration.
    if (c.configFifo || !c.env.empty()) fs::remove(w.dir / "TAVO.CFG");
    if (c.configFifo) {
      ASSERT_EQ(::mkfifo((w.dir / "TAVO.CFG").c_str(), 0600), 0);
    }
    const auto r = w.run(c.args, c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(tail(r, c.lines.size()), c.lines) << r.out;
    // The folder differs from case to case, with or without TAVO.CFG, so the output is looked for
    // by name and not through the full set.
    EXPECT_FALSE(fs::exists(w.dir / "OUT.HPG"));
  }
}

// The cases cover the size of the file, the number of lines, the length of a line and a path that
// is no file. All must end in the same read error.
TEST(WholeOutputs, HugeConfigurationFilesAreAReadError) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& path);
  } cases[] = {
      {"a sparse gigabyte of NUL bytes", [](const fs::path& p) {
         // Emptied first, so that growing it to 1 << 30 bytes (1073741824) fills it with NUL bytes
         // alone, with no text of the old configuration at the start.
         support::write_file(p, std::string());
         fs::resize_file(p, 1LL << 30);
       }},
      {"a million empty lines", [](const fs::path& p) { support::write_file(p, std::string(1'000'000, '\n')); }},
      {"a line of 257 bytes", [](const fs::path& p) { support::write_file(p, std::string(257, 'c') + "\n1\n2\n3\nF\nT\n"); }},
      {"a folder, as ever", [](const fs::path& p) {
         // The plain file must go first, as a directory cannot be made under a name that is taken.
         fs::remove(p);
         fs::create_directory(p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    c.make(w.dir / "TAVO.CFG");
    const auto r = w.run({"PLOT.PCI", "/LIST"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.contains_line("Read error configuration file")) << r.out;
    EXPECT_EQ(r.lines.back(), "STOP [TAVO]");
  }
  // The other side of the limit: the same text with a first line of 256 bytes is read, where 257
  // gave the error above.
  Workspace w;
  support::write_file(w.dir / "TAVO.CFG", std::string(256, 'c') + "\n1\n2\n3\nF\nT\n");
  EXPECT_EQ(w.run({"PLOT.PCI", "/LIST"}).status, 0);
}

TEST(WholeOutputs, NamesFromOutsideAreShownInVisibleForm) {
  Workspace w;
  // The name holds an escape sequence that clears a terminal and two bytes outside ASCII. In
  // messages the ESC byte appears as ^[ and the others as <C3><A4>, so "\x1b[2J" reads ^[[2J with
  // one bracket from each part.
  const std::string odd = "a\x1b[2J\xC3\xA4";
  // No plot of this name exists yet, so the first run shows the name in an open error. The copy
  // and the rename below then let the second run succeed under the same names.
  auto r = w.run({odd + ".pci", "/FMT=HPGL", "/FILE=" + odd + ".hpg"}, {{"TAVOTMP", odd + ".tmp"}});
  EXPECT_EQ(tail(r, 3), (Strings{"Open error PCI plot file A^[[2J<C3><A4>.PCI", "No such file or directory", "STOP [TAVO]"}))
      << r.out;
  fs::copy_file(w.dir / "PLOT.PCI", w.dir / (odd + ".pci"));
  fs::rename(w.dir / "TAVO.CFG", w.dir / (odd + ".cfg"));
  r = w.run({odd + ".pci", "/FMT=HPGL", "/FILE=" + odd + ".hpg"}, {{"TAVOTMP", odd + ".tmp"}, {"TAVOCFG", odd + ".cfg"}});
  EXPECT_EQ(r.status, 0) << r.out;
  // Plot and output names are shown in capitals, while the names from TAVOTMP and TAVOCFG keep
  // their letters as given.
  for (const char* line : {"Using temporary data file a^[[2J<C3><A4>.tmp", "Using configuration file a^[[2J<C3><A4>.cfg",
                           "Input file: A^[[2J<C3><A4>.PCI", "HP-GL output file: A^[[2J<C3><A4>.HPG"}) {
    EXPECT_TRUE(r.contains_line(line)) << line << "\n" << r.out;
  }
  // The raw ESC byte may appear nowhere in the output, including lines that are not listed above.
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  // The output of the run before is still there and /OPEN is missing, so the name is now shown in
  // the error for an existing output.
  r = w.run({odd + ".pci", "/FMT=HPGL", "/FILE=" + odd + ".hpg"}, {{"TAVOCFG", odd + ".cfg"}});
  EXPECT_EQ(tail(r, 3), (Strings{"Open error output file A^[[2J<C3><A4>.HPG",
                                 "File may already exist, use /OPEN to overwrite", "STOP [TAVO]"}));
}

TEST(WholeOutputs, TokensBeyondTheFifteenthAreNamedBeforeAnythingIsOpened) {
  Workspace w;
  // The plot, the format and thirteen /MERGE make fifteen tokens. /FILE= and /OPEN become the
  // sixteenth and seventeenth and are ignored.
  Strings args{"PLOT.PCI", "/FMT=HPGL"};
  while (args.size() < 15) args.push_back("/MERGE");
  args.push_back("/FILE=OUT.HPG");
  args.push_back("/OPEN");
  // With /FILE= ignored the output goes to COM1, which is pointed into a folder that does not
  // exist. The run thus stops at its output, and OUT.HPG in the message would mean that the
  // ignored token had been used.
  const auto r = w.run(args, {{"TAVO_DEV_COM1", (w.dir / "absent" / "com1").string()}});
  // Comparing all the lines fixes the order too: the ignored tokens are named before the open
  // error.
  EXPECT_EQ(r.lines, (Strings{"TAVO 1.00b 10 Dec 1995", "", "Too many command line parameters - ignored: /FILE=OUT.HPG /OPEN",
                              "Open error output file COM1", "No such file or directory", "STOP [TAVO]"}))
      << r.out;
}

}  // namespace
