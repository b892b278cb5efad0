// The sample plots shipped in samples/, built from readable drawing steps.

#include "tests/support/samples.h"

#include <cmath>
#include <numbers>

#include "tests/support/sketch.h"

namespace support {
namespace {

using Points = std::vector<std::pair<long long, long long>>;

// Five points for four corners: the first is repeated so that the polyline closes.
Points rectangle(long long x0, long long y0, long long x1, long long y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

}  // namespace

// A house with a roof, chimney, door and windows, a dashed ground line and a sun, on four
// pens; 2032 steps to the inch.
PciFile house_sample() {
  support::Framing framing;
  framing.checksum = true;
  support::Sketch s;
  support::Message start;
  s.command(start.search_address(1));

  s.pen(1);
  s.polyline(rectangle(0, 0, 8128, 6096));
  // The eaves stand out 400 steps on both sides of the 8128 wide wall, and the ridge is over its
  // middle, 4064.
  s.polyline({{-400, 5800}, {4064, 9400}, {8528, 5800}});
  s.polyline({{5900, 7460}, {5900, 8900}, {6800, 8900}, {6800, 6740}});

  s.pen(2);
  s.polyline(rectangle(3300, 0, 4800, 3600));
  s.polyline({{4400, 1700}, {4500, 1800}, {4400, 1900}, {4300, 1800}, {4400, 1700}});
  // Each window is 1500 steps square, with bars through its middle at x0 + 750 and 4050. The two
  // stand at 900 to 2400 and 5700 to 7200, clear of the door at 3300 to 4800.
  for (long long x0 : {900LL, 5700LL}) {
    s.polyline(rectangle(x0, 3300, x0 + 1500, 4800));
    s.polyline({{x0 + 750, 3300}, {x0 + 750, 4800}});
    s.polyline({{x0, 4050}, {x0 + 1500, 4050}});
  }

  s.pen(3);
  support::Message dashes;
  // Dashes stay on until dash_disable, which has to come before the sun or its outline would be
  // dashed too.
  s.command(dashes.dash_pattern({-300, 150}).dash_enable());
  s.polyline({{-3000, 0}, {13000, 0}});
  support::Message solid;
  s.command(solid.dash_disable());

  s.pen(4);
  const long long cx = 11200, cy = 9600, r = 900;
  Points sun;
  // 37 points at 10 degree steps: the last, at the full turn, rounds to the same coordinates as
  // the first, which closes the circle.
  for (int i = 0; i <= 36; ++i) {
    const double a = 2 * std::numbers::pi * i / 36;
    sun.emplace_back(cx + std::llround(r * std::cos(a)), cy + std::llround(r * std::sin(a)));
  }
  s.polyline(sun);
  // Twelve rays, 30 degrees apart, run from radius 1150 to 1600 and so leave a gap of 250 around
  // the disc.
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * std::numbers::pi * i / 12;
    s.polyline({{cx + std::llround(1150 * std::cos(a)), cy + std::llround(1150 * std::sin(a))},
                {cx + std::llround(1600 * std::cos(a)), cy + std::llround(1600 * std::sin(a))}});
  }
  s.move_to(0, 0);
  support::Message end;
  s.command(end.end_of_plot());

  support::PciFile file(framing);
  file.device_control("\nHOUSE SAMPLE PLOT, 4 PENS\n");
  // The sketch only collects messages; sync, bias and checksum are added here, after the device
  // control text.
  for (const auto& m : s.messages()) file.message(m);
  return file;
}

// Each polyline becomes a plot of its own, and its number, counted from 1, serves as both search
// address and pen: the third line is plot 3, drawn with pen 3.
PciFile plots_file(const Framing& framing, const std::vector<Polyline>& plots) {
  Sketch s;
  int plot = 0;
  for (const auto& line : plots) {
    ++plot;
    Message start;
    s.command(start.search_address(plot));
    s.pen(plot);
    s.polyline(line);
    Message end;
    s.command(end.end_of_plot());
  }
  PciFile file(framing);
  for (const auto& m : s.messages()) file.message(m);
  return file;
}

}  // namespace support
