// The input pass: the scanner loop over the whole plot file.
#pragma once


namespace state {
struct RunContext;
}

namespace input {

// Reads the plot file from its first byte to its end and decodes every data message.
void scan_plot_file(state::RunContext& ctx);

}  // namespace input
