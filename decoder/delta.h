// The delta command: moves the pen by one radix-coded delta.
#pragma once

#include <cstdint>


namespace state {
struct RunContext;
}

namespace decoder {

// The delta command for character value v, already read by the dispatcher.
void DELTA(state::RunContext& ctx, std::int32_t v);

}  // namespace decoder
