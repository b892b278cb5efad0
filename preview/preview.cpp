#include "preview/preview.h"

#include "app/fatal_stop.h"

namespace preview {

// No graphics screen is built in yet: the preview reports that it is not available.
void enter_screen(app::RunContext& ctx) {
  ctx.console.new_line("Screen preview not available");
  app::stop("EXTRCT");
}
void leave_screen(app::RunContext&) {}
void CCVGA(app::RunContext&, const page_out::PageWindow&) {}

}  // namespace preview
