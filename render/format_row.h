// One row of the table of output formats: what the option parser, the dispatch, the usage
// text, /BATCH and the format's own device read about a format. The table itself, with the device of each row, is
// the program's (app/output_formats.cpp); a new format is one row there and one device file.
#pragma once

#include <memory>
#include <string_view>

#include "core/run_options.h"

namespace state {
struct ProtocolSettings;
struct ControllerState;
}  // namespace state

namespace render {

class PlotDevice;
struct OutputContext;

// What a device is made from: the output context, and what the plot set about the link and
// the controller, which only the PCI device repeats.
struct DeviceRequest {
  const OutputContext& out;
  const state::ProtocolSettings& protocol;
  const state::ControllerState& controller;
};
using DeviceFactory = std::unique_ptr<PlotDevice> (*)(const DeviceRequest& request);

// How the replay feeds the device: the whole file at once (the vector formats) or page by
// page from the page-finding pass (page, raster and screen formats).
enum class Replay { File, Pages };

struct FormatRow {
  std::string_view keyword;
  core::OutputFormat format;
  core::FormatClass kind;
  std::string_view label;          // printed before the output name when the device starts
  std::string_view defaultOutput;  // output used when no /FILE= is given ("" for the screen);
                                   // an ending alone (".pdf") names it after the input
  int maxPen;                      // largest pen the format keeps before mapping
  bool raster;                     // prints the dot width line when /WIDTH= was given
  std::string_view extension = {};  // ending of the output names /BATCH makes ("" for the screen)
  DeviceFactory device = nullptr;  // none for the formats this program does not write
  Replay replay = Replay::Pages;
  bool waitsForKey = true;         // a screen format asks for a key before the screen opens
  // A drawing of true size and pen widths (PDF, SVG, PNG): /WIDTH= gives widths in tenths of
  // a millimetre, /PAPER=FIT makes the page the drawing's size, the default output is the
  // input name with the extension of defaultOutput.
  bool drawing = false;
  // One file a page (SVG, PNG, CALS): standard output takes such a format only for a plot of
  // one page.
  bool filePerPage = false;

  // The default output is the input name with the ending of defaultOutput, never a printer
  // port.
  bool named_after_input() const { return defaultOutput.starts_with('.'); }
};

}  // namespace render
