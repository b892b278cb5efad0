// libFuzzer target over the whole input pass: the first bytes choose the link settings and
// switches, the rest is the plot file. Every input must end normally or with a FatalStop.
// Outside listing mode the pass runs as /SALVAGE runs it: a run that kept the plots before
// damage must end on the END OF PLOT record of the last of them, at a position inside the
// file; padding counted after the last plot must be padding up to the end of the file.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "decoder/salvage.h"
#include "fuzz/link_header.h"
#include "fuzz/one_input.h"
#include "state/run_context.h"

namespace {

constexpr std::size_t kHeader = 3;

void configure(state::RunContext& ctx, const std::uint8_t* h) {
  fuzz::apply_link_header(ctx, h);
  ctx.options.listOnly = (h[0] & 8) != 0;
  ctx.options.ignoreRaster = (h[0] & 32) != 0;
  ctx.protocol.eomValue = static_cast<std::uint8_t>(h[2] & 0x1F);
  ctx.options.dotOnPenDown = (h[2] & 0x20) != 0;
  ctx.options.noWindow = (h[2] & 0x40) != 0;
  ctx.transform.extraRotation = (h[2] & 0x80) ? 90 : 0;
  ctx.options.salvage = !ctx.options.listOnly;
}

void check_salvage(state::RunContext& ctx, std::span<const std::uint8_t> plot) {
  if (ctx.damage) {
    record::VectorRecord last;
    if (!ctx.vectors.flush() || !ctx.vectors.read(ctx.counters.records, last)) std::abort();
    if (last.code != record::code::kEndOfPlot || ctx.damage->position < 0 ||
        ctx.damage->position > static_cast<std::int64_t>(plot.size()) || ctx.damage->plotsKept < 1) {
      std::abort();
    }
  }
  const auto padding = ctx.counters.paddingIgnored;
  if (padding < 0 || padding > static_cast<std::int64_t>(plot.size())) std::abort();
  for (auto i = plot.size() - static_cast<std::size_t>(padding); i < plot.size(); ++i) {
    if (!decoder::is_padding(plot[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::run_one_input(data, size, kHeader, configure, [&](state::RunContext& ctx) {
    if (ctx.options.listOnly) return decoder::scan_plot_file(ctx);
    if (!ctx.vectors.create("")) return;
    decoder::scan_or_salvage(ctx);
    check_salvage(ctx, std::span(data + kHeader, size - kHeader));
  });
}
