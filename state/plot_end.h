// What the input pass had made when it decoded the last END OF PLOT: a run that keeps the
// whole plots of a damaged plot file (/SALVAGE) goes back to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "record/extents.h"
#include "state/plot_state.h"

namespace state {

struct PlotEnd {
  RunCounters counters;
  record::Extents rawExtents;
  record::Extents drawnExtents;
  std::size_t labels = 0;  // symbol-string texts kept by then
};

// Where a run that kept the whole plots found the damage.
struct Damage {
  std::int64_t position = 0;  // file offset the stop's diagnostic showed
  std::string stopLine;       // the STOP line the run would have ended with
  std::int32_t plotsKept = 0;
  std::string line;           // "Plot file damaged at byte ..."
};

}  // namespace state
