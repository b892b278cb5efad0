// The shipped samples convert to every vector format, and hp2xx, an HP-GL reader of its own,
// reads the HP-GL and HP-GL/2 output without complaint and finds the drawing where the writer
// put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/external_tools.h"
#include "tests/support/temp_dir.h"

namespace {

const std::filesystem::path kSamples = std::filesystem::path(TAVO_SOURCE_DIR) / "samples";
const char* const kSampleNames[] = {"house", "font_sheet"};

struct Range {
  long xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// Runs hp2xx on `file` in `dir`; its report, or an empty string when it failed.
std::string hp2xx_report(const std::filesystem::path& dir, const std::string& file) {
  const auto log = dir / (file + ".hp2xx");
  const std::string command = "cd '" + dir.string() + "' && hp2xx -t -m eps -f '" + file + ".eps' '" + file +
                              "' > '" + log.string() + "' 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return support::read_file(log);
}

// The first page's "Coordinate range: (x1, y1) ... (x2, y2)" line of an hp2xx report.
bool coordinate_range(const std::string& report, Range& range) {
  static const std::regex line(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  std::smatch m;
  if (!std::regex_search(report, m, line)) return false;
  range = {std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4])};
  return true;
}

void expect_clean(const std::string& report) {
  EXPECT_NE(report.find("HPGL command(s) ignored: 0"), std::string::npos) << report;
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
}

TEST(VectorSamples, ConvertToEveryVectorFormat) {
  for (const char* sample : kSampleNames) {
    for (const char* format : {"PCI", "960", "MAP", "HPGL", "HPGL2"}) {
      SCOPED_TRACE(std::string(sample) + " /FMT=" + format);
      support::TempDir dir;
      for (const std::string& name : {std::string(sample) + ".pci", std::string("TAVO.CFG")})
        std::filesystem::copy(kSamples / name, dir / name);
      const auto r = support::run_tavo(dir.path(), {std::string(sample) + ".pci", std::string("/FMT=") + format,
                                                    "/FILE=out"});
      ASSERT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.out.find("STOP ["), std::string::npos) << r.out;
      ASSERT_TRUE(std::filesystem::exists(dir / "out")) << r.out;
      EXPECT_GT(std::filesystem::file_size(dir / "out"), 0u);
    }
  }
}

// The drawn points of the HP-GL output lie on the sheet from P1 to P1 plus the drawing size,
// which the HP-GL/2 output states in its PS command.
TEST(VectorSamples, Hp2xxReadsTheHpglOutput) {
  REQUIRE_TOOL("hp2xx");
  for (const char* sample : kSampleNames) {
    SCOPED_TRACE(sample);
    support::TempDir dir;
    for (const std::string& name : {std::string(sample) + ".pci", std::string("TAVO.CFG")})
      std::filesystem::copy(kSamples / name, dir / name);
    const std::string plot = std::string(sample) + ".pci";
    ASSERT_EQ(support::run_tavo(dir.path(), {plot, "/FMT=HPGL", "/FILE=out.hpgl"}).status, 0);
    ASSERT_EQ(support::run_tavo(dir.path(), {plot, "/FMT=HPGL2", "/FILE=out.hpgl2"}).status, 0);

    const std::string hpgl = support::read_file(dir / "out.hpgl");
    const std::string hpgl2 = support::read_file(dir / "out.hpgl2");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(hpgl, m, std::regex(R"(^INIP(-?\d+),(-?\d+),)"))) << hpgl.substr(0, 40);
    const long p1x = std::stol(m[1]);
    const long p1y = std::stol(m[2]);
    ASSERT_TRUE(std::regex_search(hpgl2, m, std::regex(R"(^PS(\d+),(\d+)PU)"))) << hpgl2.substr(0, 40);
    const long width = std::stol(m[1]);
    const long height = std::stol(m[2]);

    const std::string report = hp2xx_report(dir.path(), "out.hpgl");
    ASSERT_FALSE(report.empty()) << support::read_file(dir / "out.hpgl.hp2xx");
    expect_clean(report);
    Range range;
    ASSERT_TRUE(coordinate_range(report, range)) << report;
    EXPECT_GE(range.xmin, p1x);
    EXPECT_GE(range.ymin, p1y);
    EXPECT_LE(range.xmax, p1x + width);
    EXPECT_LE(range.ymax, p1y + height);
    // The drawing fills most of its own size: not shrunk, not cut.
    EXPECT_GT(range.xmax - range.xmin, width * 9 / 10);
    EXPECT_GT(range.ymax - range.ymin, height * 9 / 10);

    const std::string report2 = hp2xx_report(dir.path(), "out.hpgl2");
    ASSERT_FALSE(report2.empty()) << support::read_file(dir / "out.hpgl2.hp2xx");
    expect_clean(report2);
  }
}

// The house drawing touches all four sides of its box: hp2xx measures exactly the drawing size.
TEST(VectorSamples, Hp2xxMeasuresTheHouse) {
  REQUIRE_TOOL("hp2xx");
  support::TempDir dir;
  for (const auto* name : {"house.pci", "TAVO.CFG"}) std::filesystem::copy(kSamples / name, dir / name);
  ASSERT_EQ(support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL", "/FILE=out.hpgl"}).status, 0);
  ASSERT_EQ(support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL2", "/FILE=out.hpgl2"}).status, 0);
  struct Case {
    const char* file;
    const char* range;
  };
  const Case cases[] = {{"out.hpgl", "Coordinate range: (-4780, -2480) ... (3220, 3120)"},
                        {"out.hpgl2", "Coordinate range: (0, 0) ... (8000, 5600)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string report = hp2xx_report(dir.path(), c.file);
    EXPECT_NE(report.find("Width  x  height: 200.00 x 140.00 mm"), std::string::npos) << report;
    EXPECT_NE(report.find(c.range), std::string::npos) << report;
    EXPECT_NE(report.find("Pens used: 1 2 3 4"), std::string::npos) << report;
  }
}

}  // namespace
