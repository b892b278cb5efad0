// Everything one conversion shares: the run settings, the decoder's state records, the
// counters and extents, and the open files. One instance per run, passed by reference.
#pragma once

#include "app/console.h"
#include "app/run_options.h"
#include "input/controller_state.h"
#include "input/message_buffer.h"
#include "input/plot_state.h"
#include "page_out/page_window.h"
#include "pipeline/dash_state.h"
#include "pipeline/transform_settings.h"
#include "pipeline/vector_file.h"
#include "platform/files.h"
#include "preview/screen_state.h"
#include "symbols/symbol_state.h"

namespace app {

struct RunContext {
  explicit RunContext(Console& c) : console(c) {}

  Console& console;
  RunOptions options;
  input::ProtocolSettings protocol;
  input::ControllerState controller;
  input::MessageBuffer message;
  input::PlotState plot;
  input::RunCounters counters;
  pipeline::TransformSettings transform;
  pipeline::WindowState window;
  pipeline::DashState dash;
  pipeline::Extents rawExtents;    // untransformed pen-down points
  pipeline::Extents drawnExtents;  // transformed end points of drawn segments
  symbols::SymbolState symbols;
  symbols::CurveState curves;
  page_out::RenderState render;
  preview::ScreenState screen;
  symbols::UserSymbolStore userSymbols;

  platform::OutputFile output;
  platform::InputFile plotFile;
  pipeline::VectorFile vectors;
};

}  // namespace app
