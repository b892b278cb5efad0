// The verdict for a test whose external program is missing: run, skip, or (under CI=true) fail;
// and the install steps that must provide every such program.
#include "tests/support/external_tools.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace support {
namespace {

using Verdict = ToolVerdict;

void make_program(const std::filesystem::path& file, bool executable) {
  write_file(file, "#!/bin/sh\n");
  using std::filesystem::perms;
  // This replaces the whole mode. Without any execute bit, access with X_OK fails even for root,
  // so the case also holds in a container that runs as root.
  std::filesystem::permissions(file, executable ? perms::owner_all : perms::owner_read);
}

TEST(ExternalTools, VerdictFollowsPathAndCi) {
  TempDir dir;
  std::filesystem::create_directories(dir / "bin");
  std::filesystem::create_directories(dir / "more");
  std::filesystem::create_directories(dir / "empty");
  // A folder normally has its execute bits set and would pass access alone; the regular file check
  // is what rejects it.
  std::filesystem::create_directories(dir / "bin" / "xdotool");  // a folder, not a program
  make_program(dir / "bin" / "gs", true);
  make_program(dir / "bin" / "hp2xx", false);  // not executable
  make_program(dir / "bin" / "pdftk", true);
  make_program(dir / "more" / "Xvfb", true);
  const std::string bin = (dir / "bin").string();
  const std::string empty = (dir / "empty").string();
  // Xvfb is in the last of three folders, so finding it shows that the search goes on past folders
  // without a match.
  const std::string both = empty + ":" + bin + ":" + (dir / "more").string();
  // A null ci stands for an unset variable. The values "false" and "1" skip as well, because
  // nothing but the exact text "true" turns a missing program into a failure. The pdftk case fails
  // although the program is there and CI is unset: a name outside the table is an error in the
  // test itself.
  struct Case {
    const char* program;
    const char* ci;
    std::string path;
    Verdict verdict;
    std::string message;
  } cases[] = {
      {"gs", nullptr, bin, Verdict::Run, ""},
      {"gs", "true", bin, Verdict::Run, ""},
      {"gs", nullptr, empty, Verdict::Skip, "gs is not installed (Debian package ghostscript)"},
      {"gs", "false", empty, Verdict::Skip, "gs is not installed (Debian package ghostscript)"},
      {"gs", "1", empty, Verdict::Skip, "gs is not installed (Debian package ghostscript)"},
      {"gs", "true", empty, Verdict::Fail,
       "gs is not installed (Debian package ghostscript); under CI=true the test fails"},
      {"hp2xx", "true", bin, Verdict::Fail,
       "hp2xx is not installed (Debian package hp2xx); under CI=true the test fails"},
      {"xdotool", nullptr, bin, Verdict::Skip, "xdotool is not installed (Debian package xdotool)"},
      {"Xvfb", "true", both, Verdict::Run, ""},
      {"Xvfb", "true", bin, Verdict::Fail, "Xvfb is not installed (Debian package xvfb); under CI=true the test fails"},
      {"pdftk", nullptr, bin, Verdict::Fail, "pdftk is not in kExternalTools (tests/support/external_tools.h)"},
  };
  for (const auto& c : cases) {
    // A null pointer must not be appended to a std::string, so an unset CI gets a text of its own.
    SCOPED_TRACE(std::string(c.program) + " CI=" + (c.ci == nullptr ? "(unset)" : c.ci) + " PATH=" + c.path);
    const ToolCheck got = check_tool(c.program, c.ci, c.path.c_str());
    EXPECT_EQ(got.verdict, c.verdict);
    EXPECT_EQ(got.message, c.message);
  }
}

TEST(ExternalTools, AnUnavailableServiceSkipsOrFailsUnderCi) {
  EXPECT_EQ(unavailable("Xvfb did not start", nullptr).verdict, Verdict::Skip);
  EXPECT_EQ(unavailable("Xvfb did not start", nullptr).message, "Xvfb did not start");
  EXPECT_EQ(unavailable("Xvfb did not start", "true").verdict, Verdict::Fail);
  EXPECT_EQ(unavailable("Xvfb did not start", "true").message, "Xvfb did not start; under CI=true the test fails");
}

// What the macro recorded in the test and whether the test body went on after it.
struct Outcome {
  // The results gtest recorded, in order; empty when the macro let the body go on.
  std::vector<testing::TestPartResult::Type> types;
  std::string message;
  bool wentOn = false;
};

Outcome body_with(const ToolCheck& check) {
  Outcome out;
  testing::TestPartResultArray results;
  {
    // Without the interception the deliberate failure would count against the calling test. It
    // lasts to the end of this block, so the checks in the callers report normally again.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // The macro ends a body with return, which here leaves the lambda alone, so body_with can
    // still collect the results. wentOn stays false unless control passes the macro.
    [&] {
      TAVO_SKIP_OR_FAIL(check);
      out.wentOn = true;
    }();
  }
  for (int i = 0; i < results.size(); ++i) {
    out.types.push_back(results.GetTestPartResult(i).type());
    out.message += results.GetTestPartResult(i).message();
  }
  return out;
}

TEST(ExternalTools, MacroEndsTheTestBodyAsTheVerdictSays) {
  using Type = testing::TestPartResult::Type;
  const Outcome run = body_with({Verdict::Run, ""});
  EXPECT_TRUE(run.wentOn);
  EXPECT_TRUE(run.types.empty());

  const Outcome skip = body_with({Verdict::Skip, "gs is not installed"});
  EXPECT_FALSE(skip.wentOn);
  EXPECT_EQ(skip.types, std::vector<Type>{Type::kSkip});
  // Searched for, not compared, because gtest may put words of its own around the text.
  EXPECT_NE(skip.message.find("gs is not installed"), std::string::npos) << skip.message;

  const Outcome fail = body_with({Verdict::Fail, "gs is not installed; under CI=true the test fails"});
  EXPECT_FALSE(fail.wentOn);
  EXPECT_EQ(fail.types, std::vector<Type>{Type::kFatalFailure});
  EXPECT_NE(fail.message.find("gs is not installed; under CI=true the test fails"), std::string::npos)
      << fail.message;
}

std::set<std::string> words(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

// Every package of an external program is installed by CI and by the README's set-up command,
// and CI runs the tests with CI=true, so a lost install step fails there instead of skipping.
TEST(ExternalTools, CiAndReadmeInstallEveryPackage) {
  const std::filesystem::path source(TAVO_SOURCE_DIR);
  const std::string ci = read_file(source / ".ci" / "run");
  const std::string readme = read_file(source / "README.md");
  std::smatch m;
  // Takes the array from the start of a line to the first closing parenthesis. The list may span
  // several lines, but a parenthesis inside it, even in a comment, would cut it short.
  ASSERT_TRUE(std::regex_search(ci, m, std::regex(R"(\npackages=\(([^)]*)\))"))) << ci;
  const std::set<std::string> ciPackages = words(m[1]);
  // Takes the first such command and stops at & or the end of the line, so the packages must stand
  // on one line. m is overwritten here, which is why ciPackages was built first.
  ASSERT_TRUE(std::regex_search(readme, m, std::regex(R"(apt-get install -y ([^&\n]*))"))) << "no set-up command";
  const std::set<std::string> readmePackages = words(m[1]);
  for (const auto& tool : kExternalTools) {
    SCOPED_TRACE(tool.program);
    EXPECT_TRUE(ciPackages.contains(std::string(tool.package))) << ".ci/run does not install " << tool.package;
    EXPECT_TRUE(readmePackages.contains(std::string(tool.package))) << "README does not install " << tool.package;
  }
  // The shell keeps a CI value that is already set and uses true when it is unset or empty.
  const auto exported = ci.find("\nexport CI=${CI:-true}\n");
  ASSERT_NE(exported, std::string::npos) << ci;
  // exec replaces the shell, so an export after it would not take effect.
  EXPECT_LT(exported, ci.find("exec tests/run_all.sh")) << ci;
}

}  // namespace
}  // namespace support
