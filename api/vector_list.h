// The vectors of a run read back from its vector file after the input pass, in millimetres
// from the drawing's lower left corner, as the HP-GL/2 output places them.
#pragma once

#include <vector>

#include "tavo/tavo.h"

namespace state {
struct RunContext;
}

namespace api {

// Every move and drawn line of the vector file; a record that cannot be read stops the run.
std::vector<tavo_vector> vector_list(state::RunContext& ctx);

}  // namespace api
