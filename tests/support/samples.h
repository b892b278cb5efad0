// The sample plots shipped in samples/.
#pragma once

#include <utility>
#include <vector>

#include "tests/support/pci_builder.h"

namespace support {

constexpr const char* kSampleConfigComment = "sample plots: one sync 02h, EOM 03h, checksum";

// A house with roof, chimney, door and windows, a dashed ground line and a sun, on four pens.
PciFile house_sample();

// A file of plots, plot n (from 1) one polyline on pen n between its search address n and an
// END OF PLOT.
using Polyline = std::vector<std::pair<long long, long long>>;
PciFile plots_file(const Framing& framing, const std::vector<Polyline>& plots);

}  // namespace support
