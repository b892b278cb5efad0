// The plan of a /BATCH run: which arguments are inputs, switches of the batch or switches of
// every file, the output names, and which files are skipped or refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/batch_plan.h"
#include "app/options.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

using Strings = std::vector<std::string>;

// The input's folder is dropped and only the last ending is replaced, so plot.a.pci becomes
// plot.a.pcl, while a name without an ending, such as /data/plot, just gains one. With no output
// folder the result is a bare name, not a path beside the input. The folder may be given with or
// without its closing slash.
TEST(BatchPlanTest, OutputNamesTakeTheInputNameAndTheFormatEnding) {
  struct Case {
    std::string input, folder, extension, output;
  } cases[] = {
      {"house.pci", "", ".hpgl", "house.hpgl"},
      {"HOUSE.PCI", "", ".ps", "HOUSE.ps"},
      {"archive/1995/plot.a.pci", "", ".pcl", "plot.a.pcl"},
      {"/data/plot", "out", ".hg2", "out/plot.hg2"},
      {"plot.pci", "out/", ".out.pci", "out/plot.out.pci"},
      {"a very long name with blanks, commas and more than sixty characters in it.pci", "/tmp/x", ".eps",
       "/tmp/x/a very long name with blanks, commas and more than sixty characters in it.eps"},
  };
  for (const auto& c : cases) EXPECT_EQ(output_name(c.input, c.folder, c.extension), c.output) << c.input;
}

// Batch switches are matched in any case and take "=" or ":" before the value, as /Jobs=3 and
// /TIMEOUT:2.5 show. What remains with a slash is kept, in its own spelling, for each file.
TEST(BatchPlanTest, ArgumentsAreInputsBatchSwitchesOrFileSwitches) {
  core::Console console;
  Strings args{"/BATCH", "a.pci", "/fmt=ps", "/data/b.pci", "/Jobs=3", "/TIMEOUT:2.5", "/MANIFEST=m/x.jsonl",
               "/FILE=out/dir", "/FILE=ignored", "/open", "/QUIET", "c,d.pci", "  ", "/PENS=112345678"};
  // Three inputs stand in the list above and twenty follow, which gives the 23 expected below, the
  // last being more19.pci at index 22. The blank argument counts neither as an input nor as a
  // switch.
  for (int i = 0; i < 20; ++i) args.push_back("more" + std::to_string(i) + ".pci");
  const auto s = parse_batch_arguments(console, args);
  ASSERT_EQ(s.inputs.size(), 23u);
  EXPECT_EQ((Strings{s.inputs[0], s.inputs[1], s.inputs[2], s.inputs[22]}),
            (Strings{"a.pci", "/data/b.pci", "c,d.pci", "more19.pci"}));
  EXPECT_EQ(s.switches, (Strings{"/fmt=ps", "/PENS=112345678"}));
  EXPECT_EQ(s.jobs, 3u);
  EXPECT_EQ(s.timeoutSeconds, 2.5);
  EXPECT_EQ(s.manifest, "m/x.jsonl");
  // The first /FILE= decides; the later /FILE=ignored has no effect.
  EXPECT_EQ(s.outputFolder, "out/dir");
  EXPECT_TRUE(s.overwrite);
  EXPECT_TRUE(s.quiet);

  PlannedFile f;
  f.input = "c,d.pci";
  f.output = "out/dir/c,d.ps";
  // One file's arguments are its input, the kept switches in their order, its planned output as
  // /FILE=, and /OPEN because overwriting was asked for. Switches that steer the batch itself,
  // such as /JOBS and /QUIET, are not handed on.
  EXPECT_EQ(file_arguments(s, f), (Strings{"c,d.pci", "/fmt=ps", "/PENS=112345678", "/FILE=out/dir/c,d.ps", "/OPEN"}));
}

// The values on both sides of the range are tried: 0 and 2000 fall outside the 1 to 1024 of /JOBS.
// A time limit must be above zero and written without an exponent, so 1e3 is refused although it
// is a number.
TEST(BatchPlanTest, WrongBatchSwitchesStopWithTheirMessage) {
  struct Case {
    Strings args;
    std::string message;
  } cases[] = {
      {{"/BATCH", "a.pci", "/JOBS=0"}, "Wrong value in /JOBS=<n>, 1 to 1024"},
      {{"/BATCH", "a.pci", "/JOBS=2000"}, "Wrong value in /JOBS=<n>, 1 to 1024"},
      {{"/BATCH", "a.pci", "/JOBS=four"}, "Wrong value in /JOBS=<n>, 1 to 1024"},
      {{"/BATCH", "a.pci", "/TIMEOUT=0"}, "Wrong value in /TIMEOUT=<seconds>"},
      {{"/BATCH", "a.pci", "/TIMEOUT=-1"}, "Wrong value in /TIMEOUT=<seconds>"},
      {{"/BATCH", "a.pci", "/TIMEOUT=1e3"}, "Wrong value in /TIMEOUT=<seconds>"},
      {{"/BATCH", "a.pci", "/MANIFEST="}, "No file name in /MANIFEST=<file>"},
      {{"/BATCH", "a.pci", "/FILE=-"}, "/FILE=- cannot be used with /BATCH"},
      {{"/BATCH", "a.pci", "/list"}, "/LIST cannot be used with /BATCH"},
      {{"/BATCH", "-"}, "Standard input cannot be a plot file of /BATCH"},
      {{"/BATCH", "/FMT=PS"}, "No PCI file specified"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    core::Console console;
    try {
      // Returning from here is itself the failure, so ADD_FAILURE is reached only when no stop was
      // thrown.
      parse_batch_arguments(console, c.args);
      ADD_FAILURE() << "no stop";
    } catch (const core::FatalStop& stop) {
      EXPECT_EQ(stop.routine(), "TAVO");
      // The message is still the console's current line when the stop is caught, so it can be
      // compared without finishing the console.
      EXPECT_EQ(console.current_line(), c.message);
    }
  }
}

// The files on disk and the order of the inputs both matter: an output name belongs to the first
// input that claims it, and later claims are refused.
TEST(BatchPlanTest, ExistingOutputsAreSkippedAndTakenNamesRefused) {
  support::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  // This makes a directory that bears the name of an output, and creates out on the way, which the
  // files written below need.
  fs::create_directories(dir / "out/folder.ps");
  for (const char* f : {"a/x.pci", "b/x.pci", "a/y.pci", "a/done.pci", "out/done.ps", "a/folder.pci", "out/in.ps"}) {
    support::write_file(dir / f, std::string("x"));
  }
  BatchSettings s;
  const auto base = dir.path().string();
  s.outputFolder = base + "/out";
  s.inputs = {base + "/a/x.pci", base + "/b/x.pci", base + "/a/y.pci", base + "/a/done.pci",
              base + "/a/folder.pci", base + "/out/in.ps", base + "/a/../a/x.pci"};
  auto plan = plan_files(s, ".ps");
  ASSERT_EQ(plan.size(), 7u);
  const auto out = base + "/out/";
  EXPECT_EQ(plan[0].plan, FilePlan::Convert);
  EXPECT_EQ(plan[0].output, out + "x.ps");
  EXPECT_EQ(plan[0].log, out + "x.ps.log");
  // a/x.pci and b/x.pci both lead to out/x.ps. The first keeps the name, and the reason given to
  // the second quotes the first input in upper case.
  EXPECT_EQ(plan[1].plan, FilePlan::Refuse);
  EXPECT_EQ(plan[1].reason, "output " + out + "x.ps is already the output of " + UPCASE(base + "/a/x.pci"));
  EXPECT_EQ(plan[2].plan, FilePlan::Convert);
  EXPECT_EQ(plan[3].plan, FilePlan::Skip);
  EXPECT_EQ(plan[4].plan, FilePlan::Skip);  // without /OPEN nothing there is looked at further
  EXPECT_EQ(plan[5].plan, FilePlan::Refuse);
  // in.ps already lies in the output folder with the output's ending, so its output would be the
  // input file itself. It is refused here, not skipped as an existing output.
  EXPECT_EQ(plan[5].reason, "output " + out + "in.ps would replace an input");
  EXPECT_EQ(plan[6].plan, FilePlan::Refuse);  // the same file by another path

  s.overwrite = true;
  // The same inputs are planned again with overwriting on. The finished done.ps is now converted
  // anew, with outputExists telling that a file is there, while folder.ps is refused because a
  // directory cannot be replaced by a file.
  plan = plan_files(s, ".ps");
  EXPECT_EQ(plan[3].plan, FilePlan::Convert);
  EXPECT_TRUE(plan[3].outputExists);
  EXPECT_EQ(plan[4].plan, FilePlan::Refuse);
  EXPECT_EQ(plan[4].reason, "output " + out + "folder.ps is not a file");
}

}  // namespace
}  // namespace app
