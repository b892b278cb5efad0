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

}  // namespace bench
