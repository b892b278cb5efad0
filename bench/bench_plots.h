// Plots the benchmarks decode: written once per run into a scratch folder.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// 5 million pen-down deltas going round a small rectangle (a plain line plot).
const std::filesystem::path& line_plot();
// 1 million random short vectors on four pens inside an A4 sheet, pen up now and then.
const std::filesystem::path& raster_plot();
// Writes the raster plot, or one like it of another number of vectors, and a matching
// TAVO.CFG into `dir` (for the comparisons with ghostscript and hp2xx).
void write_raster_plot(const std::filesystem::path& dir, int vectors = 1'000'000,
                       const std::string& name = "raster.pci");
// The plots of the raster comparison, each in a folder of `dir` with its TAVO.CFG as plot.pci:
// walk1m and walk5m (random walks of 1 and 5 million short pen-down deltas inside 40000 x
// 28000 steps), long (20,000 vectors across that area), text (the font sheet tiled 10 x 10),
// and with `huge` walk20m (20 million).
void write_raster_plots(const std::filesystem::path& dir, bool huge);

}  // namespace bench
