// Drawings with a title block for the searchable-text tests: each plot a frame (pen 1), the
// drawing number "DRAWING NO. 4711-A" (pen 2) and "SHEET n OF m" (pen 3) written by
// symbol-string commands, and a diagonal (pen 4).
#pragma once

#include "tests/support/pci_builder.h"

namespace support {

inline constexpr const char* kDrawingNumber = "DRAWING NO. 4711-A";

struct LabelledPlot {
  int plots = 1;
  long long width = 16256;  // the frame in plotter steps (8 x 5 inches at 2032 an inch)
  long long height = 10160;
  long long textCell = 271; // the CONTROLLER SYMBOL SCALING delta: 254 steps a character
  int multiplier = 1;       // the SCALING command's step multiplier (up to 90), for vast plots
};

PciFile labelled_plot(const LabelledPlot& spec = {});

}  // namespace support
