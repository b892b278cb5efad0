// What the output pass reads and writes, and nothing more: built once by the run sequence
// after the input pass and handed to the writer of the format. Records are read through
// RecordReader and bytes written through ByteSink; the PCI writer also repeats what the plot
// set about the link and the controller.
#pragma once

#include <cstdint>

namespace core {
class Console;
struct RunOptions;
}  // namespace core
namespace platform {
class OutputFile;
}
namespace pipeline {
class VectorFile;
struct Extents;
}  // namespace pipeline
namespace input {
struct ProtocolSettings;
struct ControllerState;
}  // namespace input

namespace vector_out {

struct OutputContext {
  core::RunOptions& options;  // the ESC/P writers set the resolution of their mode
  core::Console& console;
  platform::OutputFile& output;
  record::VectorFile& vectors;
  const record::Extents& drawnExtents;  // transformed end points of the drawn segments
  std::int32_t records = 0;               // records in the vector file
  std::int32_t plots = 0;                 // plots in the plot file
  const state::ProtocolSettings& protocol;
  const state::ControllerState& controller;
};

}  // namespace vector_out
