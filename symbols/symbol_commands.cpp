#include "symbols/symbol_commands.h"

namespace symbols {

// The character generator and the curve commands are not decoded yet: each command is
// accepted and consumes nothing further.
void SYMSTR(app::RunContext&) {}
void CSCALE(app::RunContext&) {}
void PSCALE(app::RunContext&) {}
void SYMCHR(app::RunContext&, std::int32_t) {}
void CIRCLE(app::RunContext&) {}
void ECOMND(app::RunContext&) {}

}  // namespace symbols
