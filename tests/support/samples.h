// The sample plots shipped in samples/.
#pragma once

#include "tests/support/pci_builder.h"

namespace support {

constexpr const char* kSampleConfigComment = "sample plots: one sync 02h, EOM 03h, checksum";

// A house with roof, chimney, door and windows, a dashed ground line and a sun, on four pens.
PciFile house_sample();

}  // namespace support
