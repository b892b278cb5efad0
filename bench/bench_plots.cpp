
/*
 * Builds the plot files for benchmarks in memory and writes them to disk, with a matching
 * configuration file where the caller names the folder. The generators use fixed random seeds, so
 * repeated runs of one build measure the same drawing. Two plots are made on first use and kept in
 * a shared temporary folder; the others go wherever the caller asks.
 */
#include "bench/bench_plots.h"

#include <algorithm>
#include <random>

#include "tests/support/pci_builder.h"
#include "tests/support/sketch.h"
#include "tests/support/symbol_builder.h"
#include "tests/support/temp_dir.h"

namespace bench {
namespace {

// One folder per process, created at the first call. It is built while the cached paths are being
// initialised, so it is destroyed after them.
support::TempDir& scratch() {
  static support::TempDir dir;
  return dir;
}

// Traces a 200 by 150 step rectangle over and over. Forty deltas make ten full turns, so each
// message ends at the point where it began, and 5,000,000 deltas fill 125,000 messages.
support::PciFile make_line_plot() {
  support::PciFile file;
  support::Message head;
  head.search_address(1).pen_select(1).pen_down();
  file.message(head);
  static constexpr int kSides[4][2] = {{200, 0}, {0, 150}, {-200, 0}, {0, -150}};
  long left = 5'000'000;
  while (left > 0) {
    support::Message m;
    for (int i = 0; i < 40 && left > 0; ++i, --left) m.delta(kSides[i % 4][0], kSides[i % 4][1]);
    file.message(m);
  }
  return file;
}

// A4 is 210 x 297 mm: 16,800 x 23,760 steps at 2032 steps per inch; keep a margin.
support::PciFile make_raster_plot(int vectors = 1'000'000) {
  std::mt19937 random(1995);
  std::uniform_int_distribution<int> step(-300, 300);
  std::uniform_int_distribution<int> chance(0, 99);
  support::Sketch s;
  support::Message head;
  s.command(head.search_address(1));
  long long x = 8000, y = 11000;
  // Splits the walk evenly over the pens: 1,000,000 vectors change pen every 250,000, giving pens
  // 1 to 4. The lower bound of 1 keeps the remainder below from dividing by zero when fewer than 4
  // vectors are asked for.
  const int perPen = std::max(1, vectors / 4);
  for (int i = 0; i < vectors; ++i) {
    if (i % perPen == 0) s.pen(1 + i / perPen);
    x = std::clamp<long long>(x + step(random), 0, 16000);
    y = std::clamp<long long>(y + step(random), 0, 23000);
    // Values 0 to 4 out of 0 to 99 make about one step in twenty a move, so fewer lines are drawn
    // than the count passed in.
    if (chance(random) < 5) {
      s.move_to(x, y);
    } else {
      s.line_to(x, y);
    }
  }
  support::Message end;
  s.command(end.end_of_plot());
  support::PciFile file;
  for (const auto& m : s.messages()) file.message(m);
  return file;
}

// A random walk of pen-down deltas, each at most 600 steps long, turned back at the edges of
// 40000 x 28000 steps.
support::PciFile make_walk_plot(long vectors) {
  std::mt19937 random(2026);
  // The limit per axis follows from the length: 424 on both axes is about 599.6 steps.
  std::uniform_int_distribution<int> step(-424, 424);
  support::PciFile file;
  support::Message head;
  head.search_address(1).pen_select(1).pen_down();
  file.message(head);
  long long x = 20000, y = 14000;
  // Reverses a step that would leave the range: from 39900, +300 would reach 40200, so -300 is
  // used and the walk goes to 39600. This holds because a step is far shorter than either side.
  auto turn = [&](long long at, int d, long long limit) { return at + d < 0 || at + d > limit ? -d : d; };
  long left = vectors;
  while (left > 0) {
    support::Message m;
    for (int i = 0; i < 20 && left > 0; ++i, --left) {
      const int dx = turn(x, step(random), 40000), dy = turn(y, step(random), 28000);
      x += dx;
      y += dy;
      m.delta(dx, dy);
    }
    file.message(m);
  }
  support::Message end;
  end.end_of_plot();
  file.message(end);
  return file;
}

// 20,000 pen-down vectors between random points of the same area: most cross the page.
support::PciFile make_long_plot() {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> across(0, 40000), down(0, 28000);
  support::Sketch s;
  support::Message head;
  s.command(head.search_address(1));
  s.pen(1);
  s.move_to(across(random), down(random));
  for (int i = 0; i < 20'000; ++i) s.line_to(across(random), down(random));
  support::Message end;
  s.command(end.end_of_plot());
  support::PciFile file;
  for (const auto& m : s.messages()) file.message(m);
  return file;
}

// The file names are fixed, so each plot needs a folder of its own. The configuration is made from
// the plot's own framing and must be written along with it.
void write_plot(const std::filesystem::path& dir, const support::PciFile& plot, const char* comment) {
  std::filesystem::create_directories(dir);
  support::write_file(dir / "plot.pci", plot.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(plot.framing(), comment));
}

}  // namespace

// The file is built and written once, at the first call; later calls return the same path, so a
// benchmark loop does not pay for it again.
const std::filesystem::path& line_plot() {
  static const auto path = [] {
    const auto p = scratch() / "line.pci";
    support::write_file(p, make_line_plot().bytes());
    return p;
  }();
  return path;
}

const std::filesystem::path& raster_plot() {
  static const auto path = [] {
    const auto p = scratch() / "raster.pci";
    support::write_file(p, make_raster_plot().bytes());
    return p;
  }();
  return path;
}

// The plot of 20,000,000 vectors is built only on request, since each plot is held in memory
// before it is written.
void write_raster_plots(const std::filesystem::path& dir, bool huge) {
  write_plot(dir / "walk1m", make_walk_plot(1'000'000), "benchmark plots");
  write_plot(dir / "long", make_long_plot(), "benchmark plots");
  write_plot(dir / "text", support::font_sheet_tiles(10, 10), "benchmark plots");
  write_plot(dir / "walk5m", make_walk_plot(5'000'000), "benchmark plots");
  if (huge) write_plot(dir / "walk20m", make_walk_plot(20'000'000), "benchmark plots");
}

// Plots of different names can share a folder, but each call rewrites the one TAVO.CFG there from
// its own plot's framing.
void write_raster_plot(const std::filesystem::path& dir, int vectors, const std::string& name) {
  const auto plot = make_raster_plot(vectors);
  support::write_file(dir / name, plot.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(plot.framing(), "benchmark plots"));
}

}  // namespace bench
