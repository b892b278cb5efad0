// The screen save of a preview that still holds the old writers' output context: its vector
// file and counts become the records of the render side, and the PCI device writes the view.
#include "core/run_options.h"
#include "render/output_context.h"
#include "render/replay.h"
#include "vector_out/devices.h"
#include "vector_out/output_context.h"

namespace vector_out {
namespace {

// The PCI device reads nothing of its row; a screen save has no row of the format table.
constexpr render::FormatRow kScreenSaveRow{.keyword = "PCI", .format = core::OutputFormat::PCI,
                                           .kind = core::FormatClass::Vector, .label = "", .defaultOutput = "",
                                           .maxPen = 8, .raster = false};

}  // namespace

bool CCCC(const OutputContext& ctx, bool fromScreen, const record::Extents& window, std::int32_t firstRecord,
          std::int32_t lastRecord, const ScreenWriteError& onScreenWriteError) {
  const render::OutputContext out{.options = ctx.options, .console = ctx.console, .output = ctx.output,
                                  .format = kScreenSaveRow};
  const render::PlotRecords records(ctx.vectors, ctx.console,
                                    {.drawn = ctx.drawnExtents, .records = ctx.records, .plots = ctx.plots},
                                    ctx.options.mergePlots);
  return CCCC(out, {ctx.protocol, ctx.controller}, fromScreen, window, records, firstRecord, lastRecord,
              onScreenWriteError);
}

}  // namespace vector_out
