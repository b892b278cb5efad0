#include "page_out/render_pass.h"

namespace page_out {

// Pages arrive with the page writers; until then nothing is drawn.
void EXTRCT(app::RunContext&, std::int32_t) {}

}  // namespace page_out
