// The files a run writes and no others: never an input, the configuration file or a file behind
// a symbolic link; logs and the manifest as whole as outputs; the names of a batch claimed once;
// the pages of an output named together, or none of them. And what they hold: a reader takes
// it, or the run stops before it writes a byte (a plot without ink, a page too large for its
// format); the PCI output converts again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/output_formats.h"
#include "tests/support/external_tools.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const fs::path kFixtures = fs::path(TAVO_SOURCE_DIR) / "tests/fixtures/batch_and_pages";

struct Folder {
  support::TempDir dir;
  Folder() { fs::copy_file(kFixtures / "TAVO.CFG", dir / "TAVO.CFG"); }
  // A fixture copied in under `name` (folders made as needed).
  void plot(const std::string& fixture, const std::string& name) const {
    fs::create_directories((dir / name).parent_path());
    fs::copy_file(kFixtures / fixture, dir / name, fs::copy_options::overwrite_existing);
  }
  std::string read(const std::string& name) const { return support::read_file(dir / name); }
  bool exists(const std::string& name) const {
    std::error_code ec;
    return fs::exists(fs::symlink_status(dir / name, ec));
  }
  support::RunResult run(const Strings& args, const std::map<std::string, std::string>& env = {}) const {
    return support::run_tavo(dir.path(), args, env);
  }
  // Every name under the folder (hidden ones too), relative to it.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) out.insert(fs::relative(e.path(), dir.path()).string());
    return out;
  }
  std::set<std::string> hidden() const {
    std::set<std::string> out;
    for (const auto& n : names()) {
      if (n.find(".tavo-") != std::string::npos) out.insert(n);
    }
    return out;
  }
};

TEST(RunFiles, NoOutputLogOrManifestLandsOnAnInputOrTheConfiguration) {
  const struct Case {
    const char* what;
    Strings args;
    std::string keep;                   // the file that must not change
    std::string line;                   // a line of the console
    std::map<std::string, std::string> env = {};
  } cases[] = {
      {"a log over another input",
       {"/BATCH", "b/house.pci", "b/house.pdf.log", "/FMT=PDF", "/FILE=b"},
       "b/house.pdf.log",
       "B/HOUSE.PCI  REFUSED  log b/house.pdf.log would replace an input"},
      {"the manifest over the plot file",
       {"/BATCH", "b/house.pci", "/FMT=PDF", "/FILE=b", "/MANIFEST=b/house.pci", "/OPEN"},
       "b/house.pci",
       "Manifest file b/house.pci is an input"},
      {"the manifest over TAVO.CFG",
       {"/BATCH", "b/house.pci", "/FMT=PDF", "/FILE=b", "/MANIFEST=TAVO.CFG", "/OPEN"},
       "TAVO.CFG",
       "Manifest file TAVO.CFG is the configuration file"},
      {"an output over TAVO.CFG",
       {"b/house.pci", "/FMT=HPGL", "/FILE=TAVO.CFG", "/OPEN"},
       "TAVO.CFG",
       "Output file TAVO.CFG is the configuration file"},
      {"an output over the file TAVOCFG names",
       {"b/house.pci", "/FMT=HPGL", "/FILE=link.cfg", "/OPEN"},
       "link.cfg",
       "Output file LINK.CFG is the configuration file",
       {{"TAVOCFG", "link.cfg"}}},
      {"a batch output over the file TAVOCFG names",
       {"/BATCH", "b/link.pci", "/FMT=HPGL", "/OPEN", "/MANIFEST=m.jsonl"},
       "link.hpgl",
       "B/LINK.PCI  REFUSED  output link.hpgl would replace the configuration file",
       {{"TAVOCFG", "link.hpgl"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f;
    f.plot("line_16B.pci", "b/house.pci");
    f.plot("line_16B.pci", "b/link.pci");
    f.plot("line_16B.pci", "b/house.pdf.log");
    if (!c.env.empty()) {
      fs::rename(f.dir / "TAVO.CFG", f.dir / c.env.at("TAVOCFG"));
    }
    const auto before = f.read(c.keep);
    const auto r = f.run(c.args, c.env);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(r.contains_line(c.line)) << r.out;
    EXPECT_EQ(f.read(c.keep), before);
    EXPECT_TRUE(f.hidden().empty());
  }
}

TEST(RunFiles, LogsAndTheManifestAreNeverWrittenThroughALink) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "with /OPEN" : "without /OPEN");
    Folder f;
    f.plot("line_16B.pci", "in/a.pci");
    fs::create_directory(f.dir / "out");
    support::write_file(f.dir / "victim.txt", "precious\n");
    fs::create_symlink("../victim.txt", f.dir / "out/a.pdf.log");
    Strings args{"/BATCH", "in/a.pci", "/FMT=PDF", "/FILE=out"};
    if (open) args.emplace_back("/OPEN");
    const auto r = f.run(args);
    EXPECT_EQ(f.read("victim.txt"), "precious\n");
    if (open) {
      // The link itself is replaced, as an output's would be.
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_FALSE(fs::is_symlink(f.dir / "out/a.pdf.log"));
      EXPECT_NE(f.read("out/a.pdf.log").find("Input file: IN/A.PCI"), std::string::npos);
    } else {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(r.contains_line("IN/A.PCI  FAILED  Open error log file out/a.pdf.log: File exists")) << r.out;
      EXPECT_TRUE(fs::is_symlink(f.dir / "out/a.pdf.log"));
    }
    // A manifest behind a link is refused before any file starts.
    fs::create_symlink("victim.txt", f.dir / "m.jsonl");
    const auto m = f.run({"/BATCH", "in/a.pci", "/FMT=PDF", "/FILE=out", "/OPEN", "/MANIFEST=m.jsonl"});
    EXPECT_EQ(m.status, 1) << m.out;
    EXPECT_TRUE(m.contains_line("Open error manifest file m.jsonl")) << m.out;
    EXPECT_EQ(f.read("victim.txt"), "precious\n");
    EXPECT_TRUE(f.hidden().empty());
  }
}

TEST(RunFiles, TheManifestIsOnlyEverAppendedTo) {
  Folder f;
  f.plot("line_16B.pci", "a.pci");
  for (const char* open : {"/QUIET", "/OPEN"}) {
    const auto r = f.run({"/BATCH", "a.pci", "/FMT=HPGL", "/MANIFEST=m.jsonl", open});
    EXPECT_EQ(r.status, 0) << r.out;
  }
  // The second run (with /OPEN) keeps the line of the first.
  const auto text = f.read("m.jsonl");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  EXPECT_NE(text.find("\"status\": \"converted\""), std::string::npos);
}

// A page of one input's output and the output of another input want one name: the file that
// claims it later fails with both inputs named, and nothing of it is written; the pages of the
// other stay whole. With /JOBS=2 either may be first.
TEST(RunFiles, AClashOfNamesFailsTheLaterFileAndNamesBothInputs) {
  for (const char* jobs : {"/JOBS=1", "/JOBS=2"}) {
    for (const bool open : {false, true}) {
      SCOPED_TRACE(std::string(jobs) + (open ? " /OPEN" : ""));
      Folder f;
      f.plot("pages_3plots_28B.pci", "in/multi3.pci");
      f.plot("line_16B.pci", "in/multi3.2.pci");
      fs::create_directory(f.dir / "out");
      Strings args{"/BATCH", "in/multi3.pci", "in/multi3.2.pci", "/FMT=SVG", "/FILE=out", jobs, "/MANIFEST=m.jsonl"};
      if (open) args.emplace_back("/OPEN");
      const auto r = f.run(args);
      EXPECT_EQ(r.status, 1) << r.out;
      const auto manifest = f.read("m.jsonl");
      const bool multiFirst = r.contains_line("IN/MULTI3.PCI -> out/multi3.svg  3 plots, 3 vectors");
      if (std::string(jobs) == "/JOBS=1") {
        EXPECT_TRUE(multiFirst) << r.out;
      }
      const std::string message = multiFirst
          ? "Output file OUT/MULTI3.2.SVG of IN/MULTI3.2.PCI is already the output of IN/MULTI3.PCI"
          : "Output file OUT/MULTI3.2.SVG of IN/MULTI3.PCI is already the output of IN/MULTI3.2.PCI";
      EXPECT_TRUE(r.contains_line(std::string(multiFirst ? "IN/MULTI3.2.PCI" : "IN/MULTI3.PCI") +
                                  "  FAILED  STOP [TAVO] " + message))
          << r.out;
      EXPECT_NE(manifest.find("\"status\": \"failed\", \"stop\": \"TAVO\", \"message\": \"" + message + "\""),
                std::string::npos)
          << manifest;
      // What is there is the winner's, whole.
      Folder single;
      single.plot(multiFirst ? "pages_3plots_28B.pci" : "line_16B.pci", "in/" + std::string(multiFirst ? "multi3.pci" : "multi3.2.pci"));
      const auto one = single.run({multiFirst ? "in/multi3.pci" : "in/multi3.2.pci", "/FMT=SVG", "/FILE=o.svg"});
      ASSERT_EQ(one.status, 0) << one.out;
      auto title = [](std::string svg) {  // the title names the input as typed
        const auto at = svg.find("<title>");
        return at == std::string::npos ? svg : svg.substr(0, at) + svg.substr(svg.find("</title>"));
      };
      EXPECT_EQ(title(f.read("out/multi3.2.svg")), title(single.read("o.svg")));
      if (multiFirst) {
        EXPECT_EQ(title(f.read("out/multi3.3.svg")), title(single.read("o.3.svg")));
        EXPECT_NE(manifest.find("\"outputs\": [\"out/multi3.svg\", \"out/multi3.2.svg\", \"out/multi3.3.svg\"]"),
                  std::string::npos)
            << manifest;
      } else {
        EXPECT_FALSE(f.exists("out/multi3.svg"));
        EXPECT_FALSE(f.exists("out/multi3.3.svg"));
      }
      EXPECT_TRUE(f.hidden().empty());
    }
  }
}

// Concurrent runs: a bounded number of trials, each of which went wrong more often than not
// before outputs were named as sets and a batch removed only what it made.
TEST(RunFiles, ConcurrentOpenRunsToOneNameLeaveThePagesOfOneRun) {
  constexpr int kRuns = 12;
  constexpr int kTrials = 20;
  Folder refs;
  std::vector<std::vector<std::string>> pages(kRuns);
  std::vector<std::string> names;  // the files of the output: o.svg and its pages
  for (int k = 0; k < kRuns; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "three_pages_%02d.pci", k);
    refs.plot(name, "p.pci");
    ASSERT_EQ(refs.run({"p.pci", "/FMT=SVG", "/FILE=o.svg", "/OPEN"}).status, 0);
    if (names.empty()) {
      for (const auto& n : refs.names()) {
        if (n.starts_with("o") && n.ends_with(".svg")) names.push_back(n);
      }
    }
    for (const auto& page : names) pages[static_cast<std::size_t>(k)].push_back(refs.read(page));
  }
  ASSERT_EQ(names.size(), 3u);
  Folder f;
  for (int k = 0; k < kRuns; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "three_pages_%02d.pci", k);
    f.plot(name, "in" + std::to_string(k) + "/p.pci");
  }
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::vector<std::unique_ptr<support::TavoProcess>> runs;
    for (int k = 0; k < kRuns; ++k) {
      runs.push_back(std::make_unique<support::TavoProcess>(
          f.dir.path(), Strings{"in" + std::to_string(k) + "/p.pci", "/FMT=SVG", "/FILE=o.svg", "/OPEN"}));
    }
    for (auto& p : runs) EXPECT_EQ(p->wait().status, 0);
    std::vector<std::string> left;
    for (const auto& page : names) left.push_back(f.read(page));
    // The title holds the input's folder: strip it to compare with the reference runs.
    for (auto& page : left) {
      const auto at = page.find("<title>IN");
      if (at != std::string::npos) page.erase(at + 7, page.find('/', at) + 1 - (at + 7));
    }
    EXPECT_NE(std::find(pages.begin(), pages.end(), left), pages.end()) << "pages of different runs";
    EXPECT_TRUE(f.hidden().empty());
  }
}

TEST(RunFiles, ConcurrentBatchesKeepEveryOutputTheyReportAndEveryManifestLine) {
  constexpr int kFiles = 100;
  constexpr int kBatches = 4;
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "with /OPEN, one manifest" : "without /OPEN");
    Folder f;
    Strings inputs;
    for (int i = 0; i < kFiles; ++i) {
      inputs.push_back("in/p" + std::to_string(i) + ".pci");
      f.plot("line_16B.pci", inputs.back());
    }
    // Without /OPEN the child of a later batch fails when another batch named the output
    // first: such a failure once made its batch remove the other batch's output.
    fs::create_directory(f.dir / "out");
    std::vector<std::unique_ptr<support::TavoProcess>> runs;
    for (int b = 0; b < kBatches; ++b) {
      Strings args{"/BATCH", "/FMT=SVG", "/FILE=out", "/JOBS=4",
                   open ? std::string("/MANIFEST=m.jsonl") : "/MANIFEST=m" + std::to_string(b) + ".jsonl"};
      if (open) args.emplace_back("/OPEN");
      args.insert(args.end(), inputs.begin(), inputs.end());
      runs.push_back(std::make_unique<support::TavoProcess>(f.dir.path(), args));
    }
    for (auto& p : runs) p->wait();
    std::set<std::string> converted;
    std::size_t lines = 0;
    for (const auto& e : fs::directory_iterator(f.dir.path())) {
      if (e.path().extension() != ".jsonl") continue;
      std::istringstream in(support::read_file(e.path()));
      for (std::string line; std::getline(in, line); ++lines) {
        ASSERT_TRUE(line.starts_with("{\"input\": ") && line.ends_with("}")) << line;
        const auto at = line.find("\"outputs\": [\"");
        if (line.find("\"status\": \"converted\"") != std::string::npos && at != std::string::npos) {
          converted.insert(line.substr(at + 13, line.find('"', at + 13) - (at + 13)));
        }
      }
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(kFiles * kBatches));
    EXPECT_EQ(converted.size(), static_cast<std::size_t>(kFiles));
    for (const auto& name : converted) EXPECT_TRUE(f.read(name).ends_with("</svg>\n")) << name;
    EXPECT_TRUE(f.hidden().empty());
  }
}

// A run that fails after its first pages leaves none of them: a page name taken, a signal, a
// batch's time limit. Nothing then blocks the next run.
TEST(RunFiles, AFailedRunLeavesNoPage) {
  for (const char* format : {"SVG", "PNG", "CALS"}) {
    SCOPED_TRACE(format);
    std::string ext = format;
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Folder f;
    f.plot("pages_3plots_28B.pci", "p.pci");
    support::write_file(f.dir / ("o.3." + ext), "taken");
    const auto r = f.run({"p.pci", std::string("/FMT=") + format, "/FILE=o." + ext});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(r.contains_line("Open error output file O.3." + std::string(format))) << r.out;
    EXPECT_EQ(f.names(), (std::set<std::string>{"TAVO.CFG", "p.pci", "o.3." + ext}));
    fs::remove(f.dir / ("o.3." + ext));
    EXPECT_EQ(f.run({"p.pci", std::string("/FMT=") + format, "/FILE=o." + ext}).status, 0);
    EXPECT_EQ(f.names(), (std::set<std::string>{"TAVO.CFG", "p.pci", "o." + ext, "o.2." + ext, "o.3." + ext}));
  }
  // SIGTERM once the further pages are being written (their hidden folder is there).
  Folder f;
  f.plot("png_pages_84B.pci", "n.pci");
  support::TavoProcess p(f.dir.path(), {"n.pci", "/FMT=PNG", "/DPI=300", "/FILE=n.png"});
  bool pages = false;
  for (int i = 0; i < 2000 && !pages; ++i) {
    for (const auto& name : f.hidden()) pages = pages || fs::is_directory(f.dir / name);
    if (!pages) ::usleep(2000);
  }
  ASSERT_TRUE(pages);
  p.send(SIGTERM);
  const auto r = p.wait();
  EXPECT_EQ(r.signal, SIGTERM) << r.out;
  EXPECT_EQ(f.names(), (std::set<std::string>{"TAVO.CFG", "n.pci"}));
}

TEST(RunFiles, AFailedBatchFileLeavesNoPageAndItsRealMessage) {
  Folder f;
  f.plot("png_pages_84B.pci", "in/n.pci");
  f.plot("pages_3plots_28B.pci", "in/m.pci");
  fs::create_directory(f.dir / "out");
  support::write_file(f.dir / "out/m.3.png", "taken");
  const auto slow = f.run({"/BATCH", "in/n.pci", "/FMT=PNG", "/DPI=300", "/FILE=out", "/TIMEOUT=0.8", "/MANIFEST=m.jsonl"});
  EXPECT_EQ(slow.status, 1) << slow.out;
  EXPECT_TRUE(slow.contains_line("IN/N.PCI  FAILED  time limit of 0.8 s reached")) << slow.out;
  const auto r = f.run({"/BATCH", "in/m.pci", "/FMT=PNG", "/FILE=out", "/MANIFEST=m.jsonl"});
  EXPECT_EQ(r.status, 1) << r.out;
  // The message of the file is the open error, not the label line of its first page.
  const std::string message = "Open error output file OUT/M.3.PNG: File may already exist, use /OPEN to overwrite";
  EXPECT_TRUE(r.contains_line("IN/M.PCI  FAILED  STOP [CCPNG] " + message)) << r.out;
  const auto manifest = f.read("m.jsonl");
  EXPECT_NE(manifest.find("\"outputs\": [], \"log\": \"out/m.png.log\", \"status\": \"failed\", \"stop\": \"CCPNG\", "
                          "\"message\": \"" + message + "\""),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find("\"outputs\": [], \"log\": \"out/n.png.log\", \"status\": \"failed\""), std::string::npos)
      << manifest;
  EXPECT_EQ(f.names(), (std::set<std::string>{"TAVO.CFG", "in", "in/n.pci", "in/m.pci", "m.jsonl", "out", "out/m.3.png",
                                              "out/n.png.log", "out/m.png.log"}));
}

// Every file a file's run wrote is in its manifest entry, pages in their order; a file that
// failed before it had link settings has none made up.
TEST(RunFiles, TheManifestListsEveryFileAndNoMadeUpLink) {
  Folder f;
  f.plot("pages_3plots_28B.pci", "in/multi3.pci");
  ASSERT_EQ(::mkfifo((f.dir / "in/fifo.pci").c_str(), 0644), 0);
  const auto r = f.run({"/BATCH", "in/multi3.pci", "in/fifo.pci", "/FMT=PNG", "/MANIFEST=m.jsonl"});
  EXPECT_EQ(r.status, 1) << r.out;
  const auto manifest = f.read("m.jsonl");
  EXPECT_NE(manifest.find("{\"input\": \"in/multi3.pci\", \"outputs\": [\"multi3.png\", \"multi3.2.png\", "
                          "\"multi3.3.png\"], \"log\": \"multi3.png.log\", \"status\": \"converted\""),
            std::string::npos)
      << manifest;
  const auto fifo = manifest.substr(manifest.find("{\"input\": \"in/fifo.pci\""));
  EXPECT_TRUE(fifo.starts_with("{\"input\": \"in/fifo.pci\", \"outputs\": [], \"log\": \"fifo.png.log\", "
                               "\"status\": \"failed\", \"stop\": \"TAVO\""))
      << fifo;
  EXPECT_NE(fifo.find("\"link\": null"), std::string::npos) << fifo;
  EXPECT_TRUE(f.exists("fifo.png.log"));
  EXPECT_FALSE(f.exists("fifo.png"));
}

// Every file format keeps the rules of the others, the formats added last as much as the
// first: a batch's manifest names exactly the files it wrote, pages in order; no output lands
// on its input; standard output takes a plot of several pages only from a format that writes
// them into one file, and nothing at all otherwise; concurrent /OPEN runs to one name leave
// the whole output of one run.
TEST(RunFiles, EveryFileFormatKeepsTheRulesOfTheOthers) {
  const struct Case {
    const char* format;
    const char* ending;
    bool filePerPage;
  } cases[] = {{"DXF", "dxf", false}, {"TIFF", "tif", false}, {"CALS", "cal", true}, {"PDF", "pdf", false},
               {"SVG", "svg", true},  {"PNG", "png", true},   {"HPGL", "hpgl", false}, {"PS", "ps", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string fmt = std::string("/FMT=") + c.format;
    const std::string ending = c.ending;
    {
      Folder f;
      f.plot("pages_3plots_28B.pci", "in/multi3.pci");
      fs::create_directories(f.dir / "out");
      const auto r = f.run({"/BATCH", "in/multi3.pci", fmt, "/FILE=out", "/MANIFEST=m.jsonl"});
      ASSERT_EQ(r.status, 0) << r.out;
      std::vector<std::string> written;
      for (const auto& n : f.names()) {
        if (n.starts_with("out/multi3") && !n.ends_with(".log")) written.push_back(n);
      }
      std::vector<std::string> want{"out/multi3." + ending};
      if (c.filePerPage) want = {"out/multi3." + ending, "out/multi3.2." + ending, "out/multi3.3." + ending};
      std::sort(want.begin(), want.end());
      EXPECT_EQ(written, want);
      // The manifest lists them in page order.
      std::string listed = "\"outputs\": [\"out/multi3." + ending + "\"";
      if (c.filePerPage) {
        listed = "\"outputs\": [\"out/multi3." + ending + "\", \"out/multi3.2." + ending + "\", \"out/multi3.3." +
                 ending + "\"]";
      }
      EXPECT_NE(f.read("m.jsonl").find(listed), std::string::npos) << f.read("m.jsonl");
      EXPECT_TRUE(f.hidden().empty());
    }
    {
      Folder f;
      f.plot("pages_3plots_28B.pci", "p.pci");
      const auto before = f.read("p.pci");
      const auto onto = f.run({"p.pci", fmt, "/FILE=p.pci", "/OPEN"});
      EXPECT_EQ(onto.status, 1) << onto.out;
      EXPECT_EQ(f.read("p.pci"), before);
      support::ChildSetup apart;
      apart.errorsApart = true;
      support::TavoProcess toStdout(f.dir.path(), {"p.pci", fmt, "/FILE=-"}, {}, apart);
      const auto r = toStdout.wait();
      if (c.filePerPage) {
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.out, "");
      } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
      }
      EXPECT_TRUE(f.hidden().empty());
    }
  }
}

// Concurrent /OPEN runs of different plots of three pages to one CALS name: the pages left are
// those of one run, as for SVG.
TEST(RunFiles, ConcurrentCalsRunsToOneNameLeaveThePagesOfOneRun) {
  constexpr int kRuns = 6;
  constexpr int kTrials = 5;
  const std::vector<std::string> names{"o.cal", "o.2.cal", "o.3.cal"};
  Folder refs;
  std::vector<std::vector<std::string>> pages(kRuns);
  for (int k = 0; k < kRuns; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "three_pages_%02d.pci", k);
    refs.plot(name, "p.pci");
    ASSERT_EQ(refs.run({"p.pci", "/FMT=CALS", "/FILE=o.cal", "/OPEN"}).status, 0);
    // The picture after the 2048-byte header, which names the input.
    for (const auto& page : names) pages[static_cast<std::size_t>(k)].push_back(refs.read(page).substr(2048));
  }
  Folder f;
  for (int k = 0; k < kRuns; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "three_pages_%02d.pci", k);
    f.plot(name, "in" + std::to_string(k) + "/p.pci");
  }
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::vector<std::unique_ptr<support::TavoProcess>> runs;
    for (int k = 0; k < kRuns; ++k) {
      runs.push_back(std::make_unique<support::TavoProcess>(
          f.dir.path(), Strings{"in" + std::to_string(k) + "/p.pci", "/FMT=CALS", "/FILE=o.cal", "/OPEN"}));
    }
    for (auto& p : runs) EXPECT_EQ(p->wait().status, 0);
    std::vector<std::string> left;
    for (const auto& page : names) left.push_back(f.read(page).substr(2048));
    EXPECT_NE(std::find(pages.begin(), pages.end(), left), pages.end()) << "pages of different runs";
    EXPECT_TRUE(f.hidden().empty());
  }
}

std::vector<std::string> last_two(const support::RunResult& r) {
  std::vector<std::string> lines = r.lines;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  if (lines.size() > 2) lines.erase(lines.begin(), lines.end() - 2);
  return lines;
}

// Each pen-down line is a gap of its dash pattern: no format writes a file of it.
TEST(OutputLimits, APlotWithoutInkGivesNoFileInAnyFormat) {
  Folder f;
  f.plot("empty_output_24B.pci", "empty_output_24B.pci");
  f.plot("pci_readback_extent0_47B.pci", "pci_readback_extent0_47B.pci");
  const auto before = f.names();
  for (const auto& format : app::output_formats()) {
    if (format.kind != app::FormatClass::Vector && format.kind != app::FormatClass::Page) continue;
    for (const char* plot : {"empty_output_24B.pci", "pci_readback_extent0_47B.pci"}) {
      SCOPED_TRACE(std::string(format.keyword) + " " + plot);
      const auto r = f.run({plot, "/FMT=" + std::string(format.keyword), "/FILE=out.bin"});
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(last_two(r), (Strings{"Nothing drawn: every pen-down line of the plot is a gap of its dash pattern",
                                      "STOP [TAVO]"}))
          << r.out;
      EXPECT_EQ(f.names(), before);
    }
  }
}

// What the PCI writer writes converts again.
TEST(OutputLimits, PciOutputConvertsAgain) {
  Folder f;
  for (const char* plot : {"line_16B.pci", "pages_3plots_28B.pci", "three_pages_00.pci", "svg_int_overflow_23B.pci"}) {
    SCOPED_TRACE(plot);
    f.plot(plot, plot);
    ASSERT_EQ(f.run({plot, "/FMT=PCI", "/FILE=again.pci", "/OPEN"}).status, 0);
    const auto first = f.run({plot, "/FMT=HPGL", "/FILE=first.hpgl", "/OPEN"});
    ASSERT_EQ(first.status, 0) << first.out;
    const auto again = f.run({"again.pci", "/FMT=HPGL", "/FILE=again.hpgl", "/OPEN"});
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_FALSE(support::read_file(f.dir / "again.hpgl").empty());
  }
}

// A page larger than its format can say stops with the size and the limit; /SCALE= just inside
// the limit gives a page its reader takes.
TEST(OutputLimits, PagesTooLargeForTheirFormatStop) {
  const struct Case {
    Strings args;
    std::string message;  // "" when the page fits
    std::string reader;   // the reader's command for out.bin when it fits
  } cases[] = {
      {{"/FMT=PS", "/SCALE=1e9", "/PAPER=FIT"}, "Drawing of 2.54e+10 mm too large for PostScript, at most 52917 mm: lower /SCALE=", ""},
      {{"/FMT=EPS", "/SCALE=1e9", "/PAPER=FIT"}, "Drawing of 2.54e+10 mm too large for EPS, at most 52917 mm: lower /SCALE=", ""},
      {{"/FMT=PS", "/SCALE=2100", "/PAPER=FIT"}, "Drawing of 5.335e+04 mm too large for PostScript, at most 52917 mm: lower /SCALE=", ""},
      // The bbox device draws at 4000 dpi, where ghostscript takes the fewest points.
      {{"/FMT=PS", "/SCALE=2000", "/PAPER=FIT"}, "", "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox out.bin"},
      {{"/FMT=EPS", "/SCALE=2000", "/PAPER=FIT"}, "", "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=bbox out.bin"},
      {{"/FMT=PDF", "/SCALE=1e30", "/PAPER=FIT"}, "Drawing of 2.54e+31 mm too large for PDF, at most 10737418 mm: lower /SCALE=", ""},
      {{"/FMT=PDF", "/SCALE=450000", "/PAPER=FIT"}, "Drawing of 1.143e+07 mm too large for PDF, at most 10737418 mm: lower /SCALE=", ""},
      {{"/FMT=PDF", "/SCALE=400000", "/PAPER=FIT"}, "", "qpdf --check out.bin && pdfinfo out.bin"},
      {{"/FMT=SVG", "/SCALE=1e30", "/PAPER=FIT"}, "Drawing of 2.54e+31 mm too large for SVG, at most 10737418 mm: lower /SCALE=", ""},
      {{"/FMT=SVG", "/SCALE=400000", "/PAPER=FIT"}, "", "xmllint --noout out.bin"},
  };
  Folder f;
  f.plot("line_16B.pci", "line_16B.pci");
  f.plot("svg_int_overflow_23B.pci", "svg_int_overflow_23B.pci");
  for (const auto& c : cases) {
    std::string what;
    for (const auto& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    Strings args{"line_16B.pci", "/FILE=out.bin", "/OPEN"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = f.run(args);
    if (!c.message.empty()) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(last_two(r).front(), c.message) << r.out;
      EXPECT_FALSE(fs::exists(f.dir / "out.bin"));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.out;
    REQUIRE_TOOL(c.reader.substr(0, c.reader.find(' ')).c_str());
    EXPECT_EQ(std::system(("cd '" + f.dir.path().string() + "' && (" + c.reader + ") > reader.log 2>&1").c_str()), 0)
        << f.read("reader.log");
    fs::remove(f.dir / "out.bin");
  }
  // Coordinates far beyond an A4 page: the path data would wrap.
  const auto svg = f.run({"svg_int_overflow_23B.pci", "/FMT=SVG", "/SCALE=1e6", "/ROT=33", "/SPECIAL=FAILBUFFER",
                          "/SPECIAL=PENUPS", "/MERGE", "/FILE=out.bin"});
  EXPECT_EQ(svg.status, 1) << svg.out;
  EXPECT_EQ(last_two(svg), (Strings{"Drawing of 2.31e+08 mm too large for SVG, at most 10737418 mm: lower /SCALE=",
                                    "STOP [CCSVG]"}))
      << svg.out;
  EXPECT_FALSE(fs::exists(f.dir / "out.bin"));
}

}  // namespace
