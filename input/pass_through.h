// The direct pass-through command: plotter instructions, dash bypass and discarded data.
#pragma once

#include "app/run_context.h"

namespace input {

void PSTHRU(app::RunContext& ctx);

}  // namespace input
