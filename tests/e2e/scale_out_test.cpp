// The recipes of docs/batch.md, run as the page shows them: GNU parallel on this machine and
// over ssh logins (":" is this machine, or two logins of an ssh server without a shared
// folder), and a Slurm job array (its tasks run one after the
// other with the variables Slurm sets, and on a real Slurm). Each must write the same files as
// /BATCH.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The exit status of tests/e2e/slurm_cluster.sh and ssh_server.sh when a daemon did not start.
constexpr int kDaemonDidNotStart = 77;

// The blocks of the page with a line "# recipe: <name>" among their first comment lines (a
// script begins with its "#!" line).
std::map<std::string, std::string> recipes() {
  std::ifstream page(fs::path(TAVO_SOURCE_DIR) / "docs/batch.md");
  std::map<std::string, std::string> found;
  std::string line, name, body;
  bool inBlock = false;
  bool leading = false;  // only comment lines so far
  while (std::getline(page, line)) {
    if (line.starts_with("```")) {
      if (inBlock && !name.empty()) found[name] = body;
      inBlock = !inBlock;
      leading = true;
      name.clear();
      body.clear();
      continue;
    }
    if (!inBlock) continue;
    leading = leading && line.starts_with("#");
    if (leading && name.empty() && line.starts_with("# recipe: ")) name = line.substr(10);
    body += line + "\n";
  }
  return found;
}

// A small archive: plots of 1 to 12 star lines, and TAVO.CFG beside the archive folder.
void write_archive(const fs::path& dir) {
  const auto framing = support::house_sample().framing();
  support::write_file(dir / "TAVO.CFG", support::config_text(framing));
  fs::create_directory(dir / "archive");
  for (int n = 1; n <= 12; ++n) {
    support::Sketch s;
    support::Message start;
    s.command(start.search_address(1));
    s.pen(1 + n % 4);
    for (int i = 0; i < n; ++i) s.polyline({{2000, 2000}, {2000 + 300LL * i, 4000 - 150LL * i}});
    support::Message end;
    s.command(end.end_of_plot());
    support::PciFile file(framing);
    for (const auto& m : s.messages()) file.message(m);
    support::write_file(dir / ("archive/plot" + std::to_string(n) + ".pci"), file.bytes());
  }
  support::write_file(dir / "archive/house.pci", support::house_sample().bytes());
}

int shell(const fs::path& dir, const std::string& command) {
  const auto bin = fs::path(TAVO_BINARY).parent_path().string();
  const std::string line = "cd '" + dir.string() + "' && PATH='" + bin + "':\"$PATH\" bash -c '" + command +
                           "' < /dev/null > shell.out 2>&1";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The files of out/, manifests left out.
std::map<std::string, std::string> outputs(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir / "out")) {
    const auto name = e.path().filename().string();
    if (!name.starts_with("manifest")) files[name] = support::read_file(e.path());
  }
  return files;
}

class ScaleOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_TOOL("parallel");
    write_archive(batch_.path());
    fs::create_directory(batch_ / "out");
    ASSERT_EQ(shell(batch_.path(), "tavo /BATCH archive/*.pci /FMT=PS /FILE=out /JOBS=3"), 0)
        << support::read_file(batch_ / "shell.out");
    expected_ = outputs(batch_.path());
    ASSERT_EQ(expected_.size(), 26u);
  }
  void expect_same(const fs::path& dir) {
    const auto got = outputs(dir);
    EXPECT_EQ(got.size(), expected_.size()) << support::read_file(dir / "shell.out");
    for (const auto& [name, bytes] : expected_) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(got.contains(name));
      EXPECT_EQ(got.at(name), bytes);
    }
  }
  // Writes the archive and the recipe (as recipe.sh) into `dir`, then runs `command` there.
  static int run_recipe(const fs::path& dir, const std::string& name, const std::string& command) {
    const auto all = recipes();
    if (!all.contains(name)) {
      ADD_FAILURE() << "docs/batch.md has no recipe " << name;
      return -1;
    }
    write_archive(dir);
    support::write_file(dir / "recipe.sh", all.at(name));
    return shell(dir, command);
  }
  // Ten manifests, together one line per plot, every file converted.
  static void expect_manifests(const fs::path& dir) {
    std::size_t lines = 0;
    for (int t = 0; t < 10; ++t) {
      std::istringstream in(support::read_file(dir / ("out/manifest-" + std::to_string(t) + ".jsonl")));
      for (std::string l; std::getline(in, l);) {
        ++lines;
        EXPECT_NE(l.find("\"status\": \"converted\""), std::string::npos) << l;
      }
    }
    EXPECT_EQ(lines, 13u);
  }
  support::TempDir batch_;
  std::map<std::string, std::string> expected_;
};

TEST_F(ScaleOutTest, ParallelOnThisMachine) {
  support::TempDir dir;
  EXPECT_EQ(run_recipe(dir.path(), "parallel-local", "bash recipe.sh"), 0) << support::read_file(dir / "shell.out");
  expect_same(dir.path());
}

TEST_F(ScaleOutTest, ParallelOverSshLogins) {
  support::TempDir dir;
  support::write_file(dir / "nodes.txt", std::string("4/:\n"));
  EXPECT_EQ(run_recipe(dir.path(), "parallel-ssh", "bash recipe.sh"), 0) << support::read_file(dir / "shell.out");
  expect_same(dir.path());
}

// Two "machines" without a shared folder: logins node1 and node2 of an ssh server that
// tests/e2e/ssh_server.sh starts on the loopback with a key of its own.
TEST_F(ScaleOutTest, ParallelOverSshWithoutSharedFolder) {
  for (const char* tool : {"sshd", "rsync"}) REQUIRE_TOOL(tool);
  support::TempDir dir;
  support::write_file(dir / "nodes.txt", std::string("4/node1\n4/node2\n"));
  const auto script = fs::path(TAVO_SOURCE_DIR) / "tests/e2e/ssh_server.sh";
  const auto bin = fs::path(TAVO_BINARY).parent_path().string();
  const auto server = (dir / "ssh").string();
  const int status = run_recipe(dir.path(), "parallel-transfer",
                                "bash \"" + script.string() + "\" \"" + server + "\" \"" + bin + "\" \"bash recipe.sh\"");
  if (status == kDaemonDidNotStart) TAVO_SKIP_OR_FAIL(support::unavailable(support::read_file(dir / "shell.out")));
  EXPECT_EQ(status, 0) << support::read_file(dir / "shell.out");
  expect_same(dir.path());
  // The jobs ran in sessions of the server.
  EXPECT_NE(support::read_file(dir / "ssh/sshd.log").find("Accepted publickey"), std::string::npos);
}

TEST_F(ScaleOutTest, SlurmJobArray) {
  support::TempDir dir;
  EXPECT_EQ(run_recipe(dir.path(), "slurm",
                       "for t in 0 1 2 3 4 5 6 7 8 9; do SLURM_ARRAY_TASK_ID=$t SLURM_ARRAY_TASK_COUNT=10 "
                       "bash recipe.sh || exit 1; done"),
            0)
      << support::read_file(dir / "shell.out");
  expect_same(dir.path());
  expect_manifests(dir.path());
}

// The recipe as the page shows it, submitted with sbatch to a Slurm cluster of one node that
// tests/e2e/slurm_cluster.sh starts and stops.
TEST_F(ScaleOutTest, SlurmJobArrayOnSlurm) {
  for (const char* tool : {"slurmctld", "slurmd", "sbatch", "munged"}) REQUIRE_TOOL(tool);
  support::TempDir dir;
  const auto script = fs::path(TAVO_SOURCE_DIR) / "tests/e2e/slurm_cluster.sh";
  const auto cluster = (dir / "cluster").string();
  const int status = run_recipe(dir.path(), "slurm", "bash \"" + script.string() + "\" \"" + cluster +
                                                         "\" \"timeout 240 sbatch --wait recipe.sh\"");
  if (status == kDaemonDidNotStart) TAVO_SKIP_OR_FAIL(support::unavailable(support::read_file(dir / "shell.out")));
  EXPECT_EQ(status, 0) << support::read_file(dir / "shell.out");
  EXPECT_TRUE(support::read_file(dir / "recipe.sh").starts_with("#!"));
  expect_same(dir.path());
  expect_manifests(dir.path());
}

}  // namespace
