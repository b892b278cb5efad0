// The run from banner to exit, driven through build/tavo in a fresh folder per case.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using support::RunResult;

// A folder with TAVO.CFG and a one-inch square on pen 1 in PLOT.PCI.
struct Workspace {
  support::TempDir dir;
  // Passing false leaves out TAVO.CFG, for cases in which the run has to find its configuration
  // elsewhere or stop without one. PLOT.PCI is written either way.
  Workspace(bool withConfig = true) {
    if (withConfig) support::write_file(dir / "TAVO.CFG", support::config_text(support::Framing{}));
    support::Message m;
    // Four pen-down moves that end where they began, so a run reports 4 resulting vectors. 2032
    // steps come out as 25.40 mm, which makes one step 0.0125 mm.
    m.search_address(1).pen_select(1).pen_down().delta(2032, 0).delta(0, 2032).delta(-2032, 0).delta(0, -2032);
    m.pen_up().end_of_plot();
    support::PciFile f;
    f.message(m);
    support::write_file(dir / "PLOT.PCI", f.bytes());
  }
  // A device stand-in: an existing file that TAVO_DEV_<name> points to.
  std::string device(const std::string& name) {
    // The file lies in the run's own folder and adds to any count of its entries. Creating it
    // connects nothing: the caller has to hand the returned path to run() under TAVO_DEV_<name>.
    const auto path = dir / ("dev-" + name);
    support::write_file(path, std::string());
    return path.string();
  }
  // Neither the exit status nor the console is judged here, so each test checks what it needs from
  // the result.
  RunResult run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {}) {
    return support::run_tavo(dir.path(), args, env);
  }
};

bool has(const RunResult& r, const std::string& line) { return r.contains_line(line); }

TEST(RunSequenceTest, AWholeRunPrintsItsLinesInOrder) {
  Workspace w;
  const auto com1 = w.device("COM1");
  const auto r = w.run({"PLOT.PCI", "/FMT=HPGL"}, {{"TAVO_DEV_COM1", com1}});
  ASSERT_EQ(r.status, 0) << r.out;
  // The square accounts for the figures: 4 vectors, extents from 0.00 to 25.40 mm on both axes,
  // and pen 1 as the one pen used.
  const std::vector<std::string> want{
      "TAVO 1.00b 10 Dec 1995",
      "",
      "Sync sequence: 02h",
      "EOM character: 03h",
      "Checksum:      Off",
      "Protocol:      XON/XOFF or controller in direct mode",
      "",
      "Input file: PLOT.PCI",
      "",
      "00000002  SEARCH ADDRESS:     1",
      "00000016  END OF PLOT",
      "",
      "         24 bytes read",
      "          1 data messages read",
      "          1 plot(s) in program",
      "          4 resulting vectors",
      "",
      "Min. X      0.00 mm  Y      0.00 mm",
      "Max. X     25.40 mm  Y     25.40 mm",
      "Pens used:   1",
      "",
      "HP-GL output file: COM1",
  };
  // This has to stop the test on a short console, because the range taken below would otherwise
  // run past the end of the lines.
  ASSERT_GE(r.lines.size(), want.size());
  // The comparison covers the start of the console up to the output label. Lines printed after the
  // label may change without failing this test.
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + static_cast<long>(want.size())), want)
      << r.out;
  EXPECT_EQ(r.out.back(), '\n');
}

// No case gives /FILE or /OPEN, and the file behind the device exists before the run. An ordinary
// output file in that state is refused, so status 0 shows that a device skips the existence check.
TEST(RunSequenceTest, DefaultOutputsAreDevicesOpenedWithoutAsking) {
  struct Case {
    const char* format;
    const char* device;
    const char* label;
  } cases[] = {
      {"/FMT=HPGL", "COM1", "HP-GL output file: COM1"},
      {"/FMT=PCI", "COM1", "CalComp PCI output file: COM1"},
      {"/FMT=MAP", "COM1", "MAP output file: COM1"},
      {"/FMT=PS", "LPT1", "PostScript output file: LPT1"},
      {"/FMT=PCL5", "LPT1", "PCL5 output file, 300 dpi compressed: LPT1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Workspace w;
    const auto dev = w.device(c.device);
    const auto r = w.run({"PLOT.PCI", c.format}, {{std::string("TAVO_DEV_") + c.device, dev}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r, c.label)) << r.out;
  }
}

TEST(RunSequenceTest, OutputOpeningFailures) {
  // Each case lists the last lines of the console, which must end with them exactly. In the first
  // case the plot file is missing too, yet the error expected is that of the output: an existing
  // output is refused before the missing input is reported. A missing folder gives the system's
  // reason with or without /OPEN, not the hint about overwriting.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool existing;  // OUT.HPG exists before the run
    std::vector<std::string> lines;
  } cases[] = {
      {"existing file without /OPEN", {"MISSING.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, true,
       {"Open error output file OUT.HPG", "File may already exist, use /OPEN to overwrite", "STOP [TAVO]"}},
      {"device that cannot be opened", {"PLOT.PCI", "/FMT=HPGL"}, false,
       {"Open error output file COM1", "No such file or directory", "STOP [TAVO]"}},
      {"folder that is missing", {"PLOT.PCI", "/FMT=HPGL", "/FILE=no/such/dir/OUT", "/OPEN"}, false,
       {"Open error output file NO/SUCH/DIR/OUT", "No such file or directory", "STOP [TAVO]"}},
      {"folder that is missing, without /OPEN", {"PLOT.PCI", "/FMT=HPGL", "/FILE=no/such/dir/OUT"}, false,
       {"Open error output file NO/SUCH/DIR/OUT", "No such file or directory", "STOP [TAVO]"}},
      {"a folder of that name, with /OPEN", {"PLOT.PCI", "/FMT=HPGL", "/FILE=sub", "/OPEN"}, false,
       {"Open error output file SUB", "Is a directory", "STOP [TAVO]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    // Needed by the last case, where /FILE=sub names a folder and /OPEN must not get past that.
    fs::create_directory(w.dir / "sub");
    if (c.existing) support::write_file(w.dir / "OUT.HPG", std::string("old"));
    // The folder "absent" is never created, so opening COM1 fails with "No such file or
    // directory". The cases that give /FILE do not use the device.
    const auto r = w.run(c.args, {{"TAVO_DEV_COM1", (w.dir / "absent" / "com1").string()}});
    EXPECT_EQ(r.status, 1);
    // Guards the step back from the end of the lines, which needs at least as many lines as the
    // case expects.
    ASSERT_GE(r.lines.size(), c.lines.size());
    EXPECT_EQ(std::vector<std::string>(r.lines.end() - static_cast<long>(c.lines.size()), r.lines.end()), c.lines)
        << r.out;
    // A refused run must leave the old contents in place, not an emptied file.
    if (c.existing) {
      EXPECT_EQ(support::read_file(w.dir / "OUT.HPG"), "old");
    }
  }
}

// Without /FILE the EPS output goes to a file named after the plot, not to a device, so the
// existence check applies. The three runs share one folder and depend on their order: the first
// makes PLOT.EPS, the second is refused because of it, the third replaces it with /OPEN.
TEST(RunSequenceTest, EpsWritesPlotEpsAndRefusesToOverwriteIt) {
  Workspace w;
  auto r = w.run({"PLOT.PCI", "/FMT=EPS"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(w.dir / "PLOT.EPS"));
  EXPECT_TRUE(has(r, "Encapsulated PostScript output file: PLOT.EPS")) << r.out;
  r = w.run({"PLOT.PCI", "/FMT=EPS"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r, "Open error output file PLOT.EPS")) << r.out;
  EXPECT_TRUE(has(r, "File may already exist, use /OPEN to overwrite")) << r.out;
  r = w.run({"PLOT.PCI", "/FMT=EPS", "/OPEN"});
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(RunSequenceTest, OpenReplacesTheWholeOldFile) {
  Workspace w;
  // Far longer than the output of a plot of four vectors. If the new data were written over the
  // start of the old file without cutting it, a tail of x would remain and the search below would
  // find it.
  support::write_file(w.dir / "OUT.HPG", std::string(100000, 'x'));
  const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG", "/OPEN"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(support::read_file(w.dir / "OUT.HPG").find('x'), std::string::npos);
}

TEST(RunSequenceTest, NamedDeviceIsOpenedWithoutTheExistenceCheck) {
  Workspace w;
  const auto lpt1 = w.device("LPT1");
  // The device file has contents before the run, and /OPEN is not given. For an ordinary file name
  // this would end in the "may already exist" error.
  support::write_file(lpt1, std::string("previous"));
  const auto r = w.run({"PLOT.PCI", "/FMT=PS", "/FILE=LPT1"}, {{"TAVO_DEV_LPT1", lpt1}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "PostScript output file: LPT1")) << r.out;
}

TEST(RunSequenceTest, MissingPlotFileLeavesNoOutput) {
  // The folder starts with two files, TAVO.CFG and PLOT.PCI. The count after the failed run must
  // still be 2, so even an empty OUT.HPG would show.
  Workspace w;
  auto r = w.run({"missing.pci", "/FMT=HPGL", "/FILE=OUT.HPG"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r, "Open error PCI plot file MISSING.PCI")) << r.out;
  EXPECT_EQ(r.lines.back(), "STOP [TAVO]");
  // Nothing is left behind, not even a hidden file, and the retry is not blocked.
  EXPECT_EQ(std::distance(fs::directory_iterator(w.dir.path()), fs::directory_iterator()), 2);
  // The same output name is used again without /OPEN, so this run succeeds only if the failed one
  // left no OUT.HPG.
  r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"});
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST(RunSequenceTest, FileNamesKeepTheTypedSpelling) {
  Workspace w;
  // The plot is renamed to lower case so that the upper-case name on the console cannot be the one
  // used to open it. This and the last check need a file system that tells upper from lower case.
  fs::rename(w.dir / "PLOT.PCI", w.dir / "plot.pci");
  const auto r = w.run({"plot.pci", "/fmt=hpgl", "/file=out.hpgl"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "Input file: PLOT.PCI")) << r.out;
  EXPECT_TRUE(fs::exists(w.dir / "out.hpgl"));
  EXPECT_FALSE(fs::exists(w.dir / "OUT.HPGL"));
}

// An absolute path begins with the same slash as a switch, so the input argument must be told
// apart from options such as /FMT.
TEST(RunSequenceTest, AbsolutePathsAreFileNames) {
  Workspace w;
  const auto in = (w.dir / "PLOT.PCI").string();
  const auto out = (w.dir / "x.hpgl").string();
  const auto r = w.run({in, "/FMT=HPGL", "/FILE=" + out});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(fs::exists(out));
}

TEST(RunSequenceTest, ScratchFileNamedByTavotmp) {
  Workspace w;
  const auto com1 = w.device("COM1");
  auto r = w.run({"PLOT.PCI", "/FMT=HPGL"}, {{"TAVO_DEV_COM1", com1}, {"TAVOTMP", "vect.tmp"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "Using temporary data file vect.tmp")) << r.out;
  // The scratch file is created under the given name in the run's folder and must be gone once the
  // run ends.
  EXPECT_FALSE(fs::exists(w.dir / "vect.tmp"));

  r = w.run({"PLOT.PCI", "/FMT=HPGL"}, {{"TAVO_DEV_COM1", com1}, {"TAVOTMP", "NUL"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::vector<std::string>(r.lines.end() - 2, r.lines.end()),
            (std::vector<std::string>{"Open error temporary data file", "STOP [TAVO]"}));

  // A name that exists already is refused and the file is left as it was.
  support::write_file(w.dir / "keep.dat", std::string("user data"));
  r = w.run({"PLOT.PCI", "/FMT=HPGL"}, {{"TAVO_DEV_COM1", com1}, {"TAVOTMP", "keep.dat"}});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(has(r, "Open error temporary data file")) << r.out;
  EXPECT_EQ(support::read_file(w.dir / "keep.dat"), "user data");
}

TEST(RunSequenceTest, AnonymousScratchFileIsGoneAfterTheRun) {
  Workspace w;
  // A folder apart from the workspace, so that it starts empty and anything found in it afterwards
  // was left by the run.
  support::TempDir tmp;
  const auto com1 = w.device("COM1");
  for (const auto& fmt : {"/FMT=HPGL", "/FMT=XYZ"}) {
    SCOPED_TRACE(fmt);
    // The result is dropped on purpose: the rule checked is that TMPDIR is empty after the run,
    // whatever its exit status.
    w.run({"PLOT.PCI", fmt}, {{"TAVO_DEV_COM1", com1}, {"TMPDIR", tmp.path().string()}});
    EXPECT_TRUE(fs::is_empty(tmp.path()));
  }
}

TEST(RunSequenceTest, ConfigurationLookup) {
  // The last lines of a run that finds no configuration file: the two ways out are named.
  const std::vector<std::string> kNoConfiguration{
      "Open error configuration file", "No such file or directory",
      "Use /AUTO to guess the link settings or /CFG=<syncs>;<sync>;<eom>;<T|F>;<T|F>", "STOP [TAVO]"};
  {
    Workspace w(false);
    const auto r = w.run({"PLOT.PCI", "/LIST"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::vector<std::string>(r.lines.end() - 4, r.lines.end()), kNoConfiguration);
  }
  {
    Workspace w(false);
    support::write_file(w.dir / "link.cfg", support::config_text(support::Framing{}));
    auto r = w.run({"PLOT.PCI", "/LIST"}, {{"TAVOCFG", "link.cfg"}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r, "Using configuration file link.cfg")) << r.out;
    // The name is echoed before the open fails, and the run then ends with the same four lines as
    // when TAVOCFG is not set.
    r = w.run({"PLOT.PCI", "/LIST"}, {{"TAVOCFG", "none.cfg"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r, "Using configuration file none.cfg")) << r.out;
    EXPECT_EQ(std::vector<std::string>(r.lines.end() - 4, r.lines.end()), kNoConfiguration);
  }
}

TEST(RunSequenceTest, ListingOpensTheOutputButWritesNothing) {
  Workspace w;
  // TAVOTMP is set so that use of a scratch file would show as a console line. A listing must not
  // print that line.
  const auto r = w.run({"PLOT.PCI", "/LIST", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TAVOTMP", "vect.tmp"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(has(r, "Using temporary data file vect.tmp")) << r.out;
  // The listing ends at the plot count. The vector count, extents, pens and output label that
  // follow it in a whole run are not printed.
  EXPECT_EQ(r.lines.back(), "          1 plot(s) in program") << r.out;
  // Must stop the test when the file is missing, because fs::file_size throws for a name that does
  // not exist.
  ASSERT_TRUE(fs::exists(w.dir / "OUT.HPG"));
  EXPECT_EQ(fs::file_size(w.dir / "OUT.HPG"), 0u);
}

TEST(RunSequenceTest, PlotOfZeroExtentStops) {
  Workspace w;
  support::Message m;
  // The pen goes down and moves by nothing, so the smallest and largest coordinates are equal on
  // both axes.
  m.search_address(1).pen_select(1).pen_down().delta(0, 0).end_of_plot();
  support::PciFile f;
  f.message(m);
  support::write_file(w.dir / "DOT.PCI", f.bytes());
  const auto r = w.run({"DOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::vector<std::string>(r.lines.end() - 3, r.lines.end()),
            (std::vector<std::string>{"", "Plot extent is 0 (zero)", "STOP [TAVO]"}));
}

TEST(RunSequenceTest, ExtentWiderThanThirtyTwoBitsIsNotZero) {
  Workspace w;
  // Steps of 262143 times 60: 150 of them pass the largest 32-bit value, 300 back the smallest.
  support::PciFile f;
  support::Message start;
  // Scaling and pen-down are set once in this first message and must hold through the messages
  // that follow, which contain moves alone.
  start.search_address(1).pen_select(1).scaling(60).pen_down();
  f.message(start);
  // Each direction is a leg of 10 messages with 15 moves, 150 x 262143 x 60 = 2359287000 units.
  // The legs lead from 0 to +2359287000, back to 0, then to -2359287000, a width of 4718574000. Y
  // never changes, so the width alone keeps the extent from being zero.
  for (const int direction : {1, -1, -1}) {
    for (int part = 0; part < 10; ++part) {
      support::Message m;
      for (int i = 0; i < 15; ++i) m.delta(direction * 262143LL, 0);
      f.message(m);
    }
  }
  support::Message end;
  end.pen_up().end_of_plot();
  f.message(end);
  support::write_file(w.dir / "WIDE.PCI", f.bytes());
  const auto r = w.run({"WIDE.PCI", "/FMT=PCI", "/FILE=OUT.PCI"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(has(r, "Plot extent is 0 (zero)")) << r.out;
  EXPECT_TRUE(has(r, "CalComp PCI output file: OUT.PCI")) << r.out;
}

// /FILE=X is answered with a notice instead of an error, and no file X may appear. The exit status
// is not part of the check.
TEST(RunSequenceTest, ScreenFormatIgnoresTheOutputNameAndWaitsForAKey) {
  Workspace w;
  const auto r = w.run({"PLOT.PCI", "/FMT=SCRN", "/FILE=X"});
  EXPECT_TRUE(has(r, "Output file name specification ignored")) << r.out;
  EXPECT_TRUE(has(r, "Screen preview")) << r.out;
  EXPECT_TRUE(has(r, "Press any key to continue...")) << r.out;
  EXPECT_FALSE(fs::exists(w.dir / "X"));
}

TEST(RunSequenceTest, OutputEchoLines) {
  Workspace w;
  const auto r = w.run({"PLOT.PCI", "/FMT=PCL", "/FILE=OUT.PCL", "/SCALE=2", "/PENS=2", "/WIDTH=3"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "PCL output file, 150 dpi uncompressed: OUT.PCL")) << r.out;
  // /PENS=2 gives one digit, which replaces the first of the row; the other positions keep their
  // values. /WIDTH=3 in the next line works the same way, 3 followed by the unchanged ones.
  EXPECT_TRUE(has(r, "Pen mapping:   112345678 -> 212345678")) << r.out;
  EXPECT_TRUE(has(r, "Pen dot width: 311111111")) << r.out;
}

}  // namespace

namespace {

// Paths from TAVOTMP and TAVOCFG are used whole, however long (a cut path names another file).
TEST(RunSequenceTest, LongEnvironmentPathsAreUsedWhole) {
  // Without TAVO.CFG in the folder the run can succeed only through the path in TAVOCFG.
  Workspace w(false);
  // The folder name alone has 60 characters, so both paths built from it are longer than that.
  const auto deep = w.dir / std::string(60, 'd');
  fs::create_directory(deep);
  const auto cfg = (deep / "link.cfg").string();
  const auto tmp = (deep / "vectors.tmp").string();
  support::write_file(cfg, support::config_text(support::Framing{}));
  const auto r = w.run({"PLOT.PCI", "/FMT=HPGL", "/FILE=OUT.HPG"}, {{"TAVOCFG", cfg}, {"TAVOTMP", tmp}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r, "Using configuration file " + cfg)) << r.out;
  EXPECT_TRUE(has(r, "Using temporary data file " + tmp)) << r.out;
  EXPECT_FALSE(fs::exists(tmp));
  // The one entry left is link.cfg. A scratch file left in this folder under a shortened name
  // would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(deep), fs::directory_iterator()), 1);
}

}  // namespace
