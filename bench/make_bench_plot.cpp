// Writes the raster benchmark plot and its TAVO.CFG: make_bench_plot <folder>.
#include <iostream>

#include "bench/bench_plots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_bench_plot <folder>\n";
    return 2;
  }
  bench::write_raster_plot(argv[1]);
  return 0;
}
