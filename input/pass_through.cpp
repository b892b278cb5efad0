#include "input/pass_through.h"

namespace input {

void PSTHRU(app::RunContext&) {}

}  // namespace input
