// The input pass: the scanner loop over the whole plot file.
#pragma once

#include "app/run_context.h"

namespace input {

// Reads the plot file from its first byte to its end and decodes every data message.
void scan_plot_file(app::RunContext& ctx);

}  // namespace input
