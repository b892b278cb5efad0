// A plot converted to PCI and that PCI file converted to HP-GL/2 draws what the plot converted
// straight to HP-GL/2 draws: the same segments with the same pens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs tavo on the house sample along two routes, straight to HP-GL/2 and by way of a PCI file,
// and compares the parsed drawings, not the bytes. The parser merges collinear pieces, so a line
// that one route cuts into more parts still compares equal, while order, direction and pen must
// match. The second test uses the same parser to check that a scale given to the PCI conversion is
// carried by the file it writes.
const std::filesystem::path kSamples = std::filesystem::path(TAVO_SOURCE_DIR) / "samples";

using Segment = std::tuple<int, long, long, long, long>;

struct Drawing {
  long width = 0, height = 0;  // from PS
  std::vector<Segment> segments;
};

// The PD segments of an HP-GL/2 stream with their pens; zero-length draws are left out and
// collinear pieces of one line are joined.
Drawing parse_hpgl2(const std::string& text) {
  Drawing d;
  const std::regex command("([A-Z]{2})([-0-9,]*);?");
  long x = 0, y = 0;
  int pen = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), command); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[1];
    const std::string args = (*it)[2];
    // Arguments without a comma leave both at 0, so a bare PU puts the pen at the origin. Of a
    // longer list just the first pair counts, as stol stops at the next comma.
    long a = 0, b = 0;
    if (const auto comma = args.find(','); comma != std::string::npos) {
      a = std::stol(args.substr(0, comma));
      b = std::stol(args.substr(comma + 1));
    }
    if (name == "PS") {
      d.width = a;
      d.height = b;
    } else if (name == "SP") {
      pen = std::stoi(args);
    } else if (name == "PU") {
      x = a;
      y = b;
    } else if (name == "PD") {
      if (a != x || b != y) {
        bool joined = false;
        if (!d.segments.empty()) {
          auto& [lp, x1, y1, x2, y2] = d.segments.back();
          const long cross = (x2 - x1) * (b - y) - (y2 - y1) * (a - x);
          const long dot = (x2 - x1) * (a - x) + (y2 - y1) * (b - y);
          // A piece extends the last segment if it has the same pen, starts at its end point, lies
          // in line with it and goes onward. After (0,0)-(100,0), a draw to 150,0 gives cross 0
          // and dot 100*50 = 5000 and moves the end to 150; a draw back to 50,0 gives dot -5000
          // and becomes a segment of its own.
          if (lp == pen && x2 == x && y2 == y && cross == 0 && dot > 0) {
            x2 = a;
            y2 = b;
            joined = true;
          }
        }
        if (!joined) d.segments.emplace_back(pen, x, y, a, b);
      }
      x = a;
      y = b;
    }
  }
  return d;
}

TEST(PciRoundTrip, HouseSampleDrawsTheSameThroughPci) {
  struct Case {
    const char* name;
    const char* scale;  // given to the direct and the PCI conversion
  };
  const Case cases[] = {{"scale 1", nullptr}, {"scale 2", "/SCALE=2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    for (const auto* name : {"house.pci", "TAVO.CFG"}) std::filesystem::copy(kSamples / name, dir / name);

    std::vector<std::string> direct{"house.pci", "/FMT=HPGL2", "/FILE=direct.hpgl"};
    std::vector<std::string> toPci{"house.pci", "/FMT=PCI", "/FILE=again.pci"};
    if (c.scale != nullptr) {
      direct.push_back(c.scale);
      toPci.push_back(c.scale);
    }
    auto r = support::run_tavo(dir.path(), direct);
    ASSERT_EQ(r.status, 0) << r.out;
    r = support::run_tavo(dir.path(), toPci);
    ASSERT_EQ(r.status, 0) << r.out;
    // No scale on the way back: again.pci already holds the scaled drawing, and a second /SCALE=2
    // would double it again.
    r = support::run_tavo(dir.path(), {"again.pci", "/FMT=HPGL2", "/FILE=back.hpgl"});
    ASSERT_EQ(r.status, 0) << r.out;

    const Drawing want = parse_hpgl2(support::read_file(dir / "direct.hpgl"));
    const Drawing got = parse_hpgl2(support::read_file(dir / "back.hpgl"));
    // Two empty drawings would compare equal, so the reference must hold at least one segment.
    ASSERT_FALSE(want.segments.empty());
    EXPECT_EQ(got.segments, want.segments);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
  }
}

TEST(PciRoundTrip, ScaleTwoDoublesTheExtent) {
  support::TempDir dir;
  for (const auto* name : {"house.pci", "TAVO.CFG"}) std::filesystem::copy(kSamples / name, dir / name);
  ASSERT_EQ(support::run_tavo(dir.path(), {"house.pci", "/FMT=HPGL2", "/FILE=one.hpgl"}).status, 0);
  ASSERT_EQ(support::run_tavo(dir.path(), {"house.pci", "/FMT=PCI", "/FILE=two.pci", "/SCALE=2"}).status, 0);
  ASSERT_EQ(support::run_tavo(dir.path(), {"two.pci", "/FMT=HPGL2", "/FILE=two.hpgl"}).status, 0);
  const Drawing one = parse_hpgl2(support::read_file(dir / "one.hpgl"));
  const Drawing two = parse_hpgl2(support::read_file(dir / "two.hpgl"));
  ASSERT_GT(one.width, 0);
  // Each size is rounded to whole units, so one unit of difference is allowed: for a width of
  // 8000, 15999 to 16001 pass.
  EXPECT_LE(std::labs(two.width - 2 * one.width), 1L);
  EXPECT_LE(std::labs(two.height - 2 * one.height), 1L);
}

// A plot of dots only (/DOTS: a pen down draws a dot) converts to PCI and that file converts
// again: each dot is written as a step out and back, which a reader draws, so the PCI file has
// ink and an extent of its own.
TEST(PciRoundTrip, APlotOfDotsConvertsAgain) {
  support::TempDir dir;
  support::Message m;
  m.search_address(1).pen_select(1).delta(100, 100).pen_down().pen_up().delta(200, 0).pen_down().pen_up();
  m.end_of_plot();
  support::PciFile file;
  file.message(m);
  support::write_file(dir / "dots.pci", file.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
  auto r = support::run_tavo(dir.path(), {"dots.pci", "/DOTS", "/FMT=PCI", "/FILE=again.pci"});
  ASSERT_EQ(r.status, 0) << r.out;
  r = support::run_tavo(dir.path(), {"again.pci", "/FMT=HPGL2", "/FILE=back.hpgl"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string back = support::read_file(dir / "back.hpgl");
  // Two dots, each a pen-down step and back.
  EXPECT_EQ(std::count(back.begin(), back.end(), 'D'), 4) << back;
}

}  // namespace
