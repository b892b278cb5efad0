// A view saved as PCI: the PCI writer's screen save of the page's records.
#include "core/run_options.h"
#include "preview/preview_context.h"
#include "render/replay.h"
#include "vector_out/vector_writers.h"

namespace preview {

bool save_view_pci(const PreviewContext& ctx, const record::Extents& window, const render::Page& page,
                   const std::function<void()>& onWriteError) {
  const render::Document& doc = ctx.document;
  // The PCI writer reads the options only; it still takes the output context of the writers
  // that read the vector file themselves.
  vector_out::OutputContext out{.options = const_cast<core::RunOptions&>(ctx.options),
                                .console = ctx.console,
                                .output = ctx.output,
                                .vectors = page.records().vectors(),
                                .drawnExtents = doc.drawn,
                                .records = doc.records,
                                .plots = doc.plots,
                                .protocol = ctx.protocol,
                                .controller = ctx.controller};
  const auto& w = page.window();
  return vector_out::CCCC(out, true, window, w.lastRecord, w.firstRecord, onWriteError);
}

}  // namespace preview
