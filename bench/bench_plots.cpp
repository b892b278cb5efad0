
#include "bench/bench_plots.h"

#include <algorithm>
#include <random>

#include "tests/support/pci_builder.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"

namespace bench {
namespace {

support::TempDir& scratch() {
  static support::TempDir dir;
  return dir;
}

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
  const int perPen = std::max(1, vectors / 4);
  for (int i = 0; i < vectors; ++i) {
    if (i % perPen == 0) s.pen(1 + i / perPen);
    x = std::clamp<long long>(x + step(random), 0, 16000);
    y = std::clamp<long long>(y + step(random), 0, 23000);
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

}  // namespace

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

void write_raster_plot(const std::filesystem::path& dir, int vectors, const std::string& name) {
  const auto plot = make_raster_plot(vectors);
  support::write_file(dir / name, plot.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(plot.framing(), "benchmark plots"));
}

}  // namespace bench
