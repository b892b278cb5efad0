// A view saved as PCI: the PCI device's screen save of the page's records.
#include "preview/preview_context.h"
#include "render/replay.h"
#include "vector_out/devices.h"

namespace preview {

bool save_view_pci(const PreviewContext& ctx, const record::Extents& window, const render::Page& page,
                   const std::function<void()>& onWriteError) {
  return vector_out::CCCC(ctx, {ctx.protocol, ctx.controller}, true, window, ctx.document, page, onWriteError);
}

}  // namespace preview
