#include "input/escape_sequence.h"

namespace input {

void ESCSEQ(app::RunContext&) {}

}  // namespace input
