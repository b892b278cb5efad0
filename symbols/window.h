// The Window sub-command of EXTENDED CHARACTER: marks the current position as a window corner.
#pragma once

#include "app/run_context.h"

namespace symbols {

void WINDOW(app::RunContext& ctx);

}  // namespace symbols
