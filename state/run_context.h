// Everything one conversion shares: the run settings, the decoder's state records, the
// counters and extents, and the open files. One instance per run, passed by reference.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/run_options.h"
#include "platform/files.h"
#include "state/controller_state.h"
#include "state/dash_state.h"
#include "state/message_buffer.h"
#include "state/plot_end.h"
#include "state/plot_state.h"
#include "state/symbol_state.h"
#include "state/transform_settings.h"
#include "record/extents.h"
#include "record/label.h"
#include "record/vector_file.h"

namespace state {

struct RunContext {
  explicit RunContext(core::Console& c) : console(c) {}

  core::Console& console;
  core::RunOptions options;
  state::ProtocolSettings protocol;
  state::ControllerState controller;
  state::MessageBuffer message;
  state::PlotState plot;
  state::RunCounters counters;
  state::TransformSettings transform;
  state::WindowState window;
  state::DashState dash;
  record::Extents rawExtents;    // untransformed pen-down points
  record::Extents drawnExtents;  // transformed end points of drawn segments
  state::SymbolState symbols;
  state::CurveState curves;
  state::UserSymbolStore userSymbols;
  std::optional<state::PlotEnd> lastPlotEnd;  // taken at every END OF PLOT
  std::optional<state::Damage> damage;        // /SALVAGE kept the plots before it

  platform::OutputFile output;
  std::vector<std::string> outputsWritten;  // the files the output took, once it is committed
  std::string configurationPath;            // the configuration file read, if one was
  bool linkKnown = false;                   // the link settings are taken (ctx.protocol holds them)
  platform::InputFile plotFile;
  record::VectorFile vectors;
  std::vector<record::Label> labels;  // the text of the symbol strings, in drawing order
};

}  // namespace state
