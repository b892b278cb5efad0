// The symbol, circle and extended character commands called by the dispatcher and the
// pass-through command.
#pragma once

#include <cstdint>

#include "app/run_context.h"

namespace symbols {

void SYMSTR(app::RunContext& ctx);
void CSCALE(app::RunContext& ctx);
void PSCALE(app::RunContext& ctx);
void SYMCHR(app::RunContext& ctx, std::int32_t code);
void CIRCLE(app::RunContext& ctx);
void ECOMND(app::RunContext& ctx);

}  // namespace symbols
