// What the input pass had made when it decoded the last END OF PLOT: a run that keeps the
// whole plots of a damaged plot file (/SALVAGE) goes back to it.
#pragma once

#include "state/plot_state.h"
#include "state/transform_settings.h"

namespace input {

struct PlotEnd {
  RunCounters counters;
  pipeline::Extents rawExtents;
  pipeline::Extents drawnExtents;
};

}  // namespace input
