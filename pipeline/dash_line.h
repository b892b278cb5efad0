// The DASHLINE command: switches dash mode on or off, or defines the dash pattern.
#pragma once

#include "app/run_context.h"

namespace pipeline {

// Called by the dispatcher after the command character.
void DSHLIN(app::RunContext& ctx);

}  // namespace pipeline
