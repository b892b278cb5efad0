// The raster formats write the same bytes and the same console text whatever the number of
// threads that draw and code the bands (TAVO_THREADS; unset is one per core).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// Converts two samples to each raster format with one thread, then again with 2, 7 and the default
// number, and holds each later run to the status, console text and bytes of the first. With two
// samples, two sets of switches and four thread settings, a format takes 16 runs, all in one
// folder and all writing out.bin.
const std::filesystem::path kSamples = std::filesystem::path(TAVO_SOURCE_DIR) / "samples";

struct Output {
  int status = -1;
  std::string console;
  std::string bytes;
};

Output convert(const support::TempDir& dir, const std::string& sample, const std::vector<std::string>& switches,
               const char* threads) {
  // The runs of a test share out.bin, so /OPEN is needed: without it the second run would be
  // refused because the file exists.
  std::vector<std::string> args{sample + ".pci", "/FILE=out.bin", "/OPEN"};
  args.insert(args.end(), switches.begin(), switches.end());
  std::map<std::string, std::string> env;
  if (threads != nullptr) env["TAVO_THREADS"] = threads;
  const auto r = support::run_tavo(dir.path(), args, env);
  return {r.status, r.out, support::read_file(dir / "out.bin")};
}

class RasterThreads : public ::testing::TestWithParam<const char*> {};

TEST_P(RasterThreads, SameBytesAndConsoleOnAnyNumberOfThreads) {
  const char* format = GetParam();
  support::TempDir dir;
  for (const char* name : {"house", "font_sheet"}) {
    std::filesystem::copy_file(kSamples / (std::string(name) + ".pci"), dir / (std::string(name) + ".pci"));
  }
  std::filesystem::copy_file(kSamples / "TAVO.CFG", dir / "TAVO.CFG");
  // The second set gives all nine pens a width of 9 dots and turns the drawing on A3, so thick and
  // rotated strokes are compared as well as the defaults.
  const std::vector<std::vector<std::string>> variants{{}, {"/WIDTH=999999999", "/PAPER=A3", "/ROT=90"}};
  for (const char* sample : {"house", "font_sheet"}) {
    {
      for (const auto& variant : variants) {
        auto switches = variant;
        switches.push_back(std::string("/FMT=") + format);
        const auto one = convert(dir, sample, switches, "1");
        ASSERT_EQ(one.status, 0) << one.console;
        // The size check keeps the comparisons below from passing on outputs that are all nearly
        // empty.
        ASSERT_GT(one.bytes.size(), 100u) << sample << " " << format;
        // The cast gives the list one element type; a plain nullptr beside string literals would
        // not deduce. convert() takes null as leaving TAVO_THREADS unset.
        for (const char* threads : {"2", "7", static_cast<const char*>(nullptr)}) {
          const auto many = convert(dir, sample, switches, threads);
          const std::string what = std::string(sample) + " " + format + " on " + (threads ? threads : "all") + " threads";
          EXPECT_EQ(many.status, 0) << what;
          EXPECT_EQ(many.console, one.console) << what;
          // Compared as a bool so that a mismatch does not print the binary output.
          EXPECT_TRUE(many.bytes == one.bytes) << what;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, RasterThreads,
                         ::testing::Values("PCL", "PCL4", "PCL5", "PCL5+", "ESCP9-", "ESCP9", "ESCP9+", "ESCP24",
                                           "ESCP24+", "BJ300", "BJ300+", "CCRF"),
                         [](const auto& param) {
                           // Test names may not hold + or -, and dropping the signs would make
                           // ESCP9-, ESCP9 and ESCP9+ collide; they become ESCP9M, ESCP9 and
                           // ESCP9P.
                           std::string name = param.param;
                           for (auto& c : name) {
                             if (c == '+') c = 'P';
                             if (c == '-') c = 'M';
                           }
                           return name;
                         });

}  // namespace
