// The escape sequence command: link settings of the controller.
#pragma once


namespace state {
struct RunContext;
}

namespace input {

void ESCSEQ(state::RunContext& ctx);

}  // namespace input
