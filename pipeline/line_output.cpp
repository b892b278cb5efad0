#include "pipeline/line_output.h"

namespace pipeline {

void VECTR2(app::RunContext&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void DSHLIN(app::RunContext&) {}

}  // namespace pipeline
