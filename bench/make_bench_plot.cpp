// Writes benchmark plots and their TAVO.CFG files:
//   make_bench_plot <folder>                   the raster plot (1 million random vectors on A4)
//   make_bench_plot <folder> <vectors> <name>  a plot like it of that size
//   make_bench_plot <folder> --raster [--huge] the plots of the raster comparison, each in a
//                                              folder of its own; --huge adds the 20-million walk
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "bench/bench_plots.h"

int main(int argc, char** argv) {
  const bool raster = argc >= 3 && std::string_view(argv[2]) == "--raster";
  const bool huge = raster && argc == 4 && std::string_view(argv[3]) == "--huge";
  if (argc != 2 && argc != 4 && !(raster && argc == 3)) {
    std::cerr << "usage: make_bench_plot <folder> [<vectors> <file name> | --raster [--huge]]\n";
    return 2;
  }
  if (raster) {
    if (argc == 4 && !huge) {
      std::cerr << "usage: make_bench_plot <folder> --raster [--huge]\n";
      return 2;
    }
    bench::write_raster_plots(argv[1], huge);
  } else if (argc == 4) {
    bench::write_raster_plot(argv[1], std::max(1, std::atoi(argv[2])), argv[3]);
  } else {
    bench::write_raster_plot(argv[1]);
  }
  return 0;
}
