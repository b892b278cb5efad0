// What a device is given to write with, and nothing more: the run's settings (read only), the
// console, the output file and the format's own row of the format table.
#pragma once

#include "render/format_row.h"

namespace core {
class Console;
struct RunOptions;
}  // namespace core
namespace platform {
class OutputFile;
}

namespace render {

struct OutputContext {
  const core::RunOptions& options;
  core::Console& console;
  platform::OutputFile& output;
  const FormatRow& format;
};

}  // namespace render
