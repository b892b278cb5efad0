// The files a run writes and no others: never an input, the configuration file or a file behind
// a symbolic link; logs and the manifest as whole as outputs; the names of a batch claimed once;
// the pages of an output named together, or none of them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

std::string fixture(const std::string& name) { return support::read_file(kFixtures / name); }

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

}  // namespace
