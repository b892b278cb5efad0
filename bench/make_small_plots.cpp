// Writes an archive of small plots and its TAVO.CFG for the batch benchmark:
// make_small_plots <folder> <count>. Plot i holds 20 to 219 short lines on up to four pens.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "tests/support/pci_builder.h"
#include "tests/support/samples.h"
#include "tests/support/sketch.h"
#include "tests/support/temp_dir.h"

int main(int argc, char** argv) {
  int count = 0;
  const std::string_view countText = argc == 3 ? argv[2] : "";
  if (argc != 3 || std::from_chars(countText.data(), countText.data() + countText.size(), count).ec != std::errc() ||
      count < 1) {
    std::cerr << "usage: make_small_plots <folder> <count>\n";
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  // The framing written to TAVO.CFG is also the one every plot is built with, so one configuration
  // file serves the whole folder.
  const auto framing = support::house_sample().framing();
  support::write_file(dir / "TAVO.CFG", support::config_text(framing));
  for (int n = 0; n < count; ++n) {
    support::Sketch s;
    support::Message start;
    s.command(start.search_address(1));
    // Plot 0 gets 20 lines, plot 199 gets 219, and plot 200 starts again at 20.
    const int lines = 20 + n % 200;
    for (int i = 0; i < lines; ++i) {
      if (i % 50 == 0) s.pen(1 + (i / 50) % 4);
      const long long x = 100LL * (i % 40);
      const long long y = 150LL * (i / 40) + 7LL * (n % 13);
      s.polyline({{x, y}, {x + 800, y + 400}});
    }
    support::Message end;
    s.command(end.end_of_plot());
    support::PciFile file(framing);
    for (const auto& m : s.messages()) file.message(m);
    char name[32];
    std::snprintf(name, sizeof name, "plot%04d.pci", n);
    support::write_file(dir / name, file.bytes());
  }
  return 0;
}
