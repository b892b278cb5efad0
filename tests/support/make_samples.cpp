// Writes the sample plot files shipped in samples/: make_samples <folder>.
#include <filesystem>
#include <iostream>

#include "tests/support/samples.h"
#include "tests/support/temp_dir.h"

// Writes house.pci and a TAVO.CFG made from the framing of that same plot, so the two files agree;
// any other argument count gives exit status 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_samples <folder>\n";
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  const auto plot = support::house_sample();
  support::write_file(dir / "house.pci", plot.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(plot.framing(), support::kSampleConfigComment));
  return 0;
}
