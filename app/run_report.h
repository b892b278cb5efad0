// The report after the input pass: what was read, the vectors, the extents in millimetres and
// the pens used. In listing mode it ends after the plot count.
#pragma once

#include <cstdint>
#include <string>


namespace state {
struct RunContext;
}

namespace app {

void print_run_report(state::RunContext& ctx);

// A plotter-step value in millimetres, two decimals in a field of 9.
std::string millimetres(std::int32_t steps, std::int32_t stepsPerInch);

}  // namespace app
