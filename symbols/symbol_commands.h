// The symbol, circle and extended character commands called by the dispatcher and the
// pass-through command.
#pragma once

#include <cstdint>


namespace state {
struct RunContext;
}

namespace symbols {

void SYMSTR(state::RunContext& ctx);
void CSCALE(state::RunContext& ctx);
void PSCALE(state::RunContext& ctx);
void SYMCHR(state::RunContext& ctx, std::int32_t code);
void CIRCLE(state::RunContext& ctx);
void ECOMND(state::RunContext& ctx);

}  // namespace symbols
