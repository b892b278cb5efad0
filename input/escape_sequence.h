// The escape sequence command: link settings of the controller.
#pragma once

#include "app/run_context.h"

namespace input {

void ESCSEQ(app::RunContext& ctx);

}  // namespace input
