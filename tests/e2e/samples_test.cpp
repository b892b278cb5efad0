// The shipped samples are what the generator makes, and they decode without error.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"

namespace {

// Rebuilds the house plot in memory and compares it and its configuration byte for byte with the
// files in samples, then runs tavo on copies of them. A change to the generator therefore needs
// the samples written anew.
const std::filesystem::path kSamples = std::filesystem::path(TAVO_SOURCE_DIR) / "samples";

TEST(SamplesTest, CheckedInFilesMatchTheGenerator) {
  const auto plot = support::house_sample();
  EXPECT_EQ(support::read_file(kSamples / "house.pci"), std::string(plot.bytes().begin(), plot.bytes().end()))
      << "run build/tests/support/make_samples samples";
  // The framing comes from the same plot object, so the configuration is held to the plot it has
  // to decode.
  EXPECT_EQ(support::read_file(kSamples / "TAVO.CFG"),
            support::config_text(plot.framing(), support::kSampleConfigComment));
}

TEST(SamplesTest, HouseListsItsPlotAndPens) {
  support::TempDir dir;
  for (const auto* name : {"house.pci", "TAVO.CFG"}) std::filesystem::copy(kSamples / name, dir / name);
  auto r = support::run_tavo(dir.path(), {"house.pci", "/LIST"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("          1 plot(s) in program")) << r.out;
  EXPECT_TRUE(r.contains_line("HOUSE SAMPLE PLOT, 4 PENS")) << r.out;

  // A second run without /LIST is needed, since a listing writes no drawing and its output file
  // stays empty.
  r = support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL", "/FILE=house.hpgl"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("Pens used:   1  2  3  4")) << r.out;
  EXPECT_GT(std::filesystem::file_size(dir / "house.hpgl"), 0u);
}

}  // namespace
