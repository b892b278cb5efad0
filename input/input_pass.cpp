#include "input/input_pass.h"

namespace input {

void scan_plot_file(app::RunContext& ctx) {
  // Consumes the file; decoding of data messages follows.
  while (ctx.plotFile.get() >= 0) ++ctx.counters.bytesRead;
  ctx.plotFile.close();
}

}  // namespace input
