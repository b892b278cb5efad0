// Writes the raster benchmark plot and its TAVO.CFG: make_bench_plot <folder>; with a
// number of vectors and a file name, a plot like it of that size.
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "bench/bench_plots.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::cerr << "usage: make_bench_plot <folder> [<vectors> <file name>]\n";
    return 2;
  }
  if (argc == 4) {
    bench::write_raster_plot(argv[1], std::max(1, std::atoi(argv[2])), argv[3]);
  } else {
    bench::write_raster_plot(argv[1]);
  }
  return 0;
}
