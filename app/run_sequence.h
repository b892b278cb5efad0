// The main program's run, from the banner to the last writer.
#pragma once

#include <span>
#include <string>

#include "app/run_context.h"

namespace app {

constexpr const char* kBanner = "TAVO 1.00b 10 Dec 1995";

// One conversion. Returns normally at the end of the run (also after the usage text and after
// a listing); every fatal condition throws FatalStop after printing its message.
void TAVO(RunContext& ctx, std::span<const std::string> args);

// The steps of the run, in their order.
void open_output(RunContext& ctx);
void open_plot_file(RunContext& ctx);
void create_scratch_file(RunContext& ctx);
void open_configuration(RunContext& ctx);
void dispatch_output(RunContext& ctx);

}  // namespace app
