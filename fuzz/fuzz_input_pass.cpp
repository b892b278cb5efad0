// libFuzzer target over the whole input pass: the first bytes choose the link settings and
// switches, the rest is the plot file. Every input must end normally or with a FatalStop.
#include <cstdint>

#include "core/fatal_stop.h"
#include "fuzz/link_header.h"
#include "fuzz/one_input.h"
#include "decoder/input_pass.h"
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::run_one_input(data, size, kHeader, configure, [](state::RunContext& ctx) {
    if (ctx.options.listOnly || ctx.vectors.create("")) decoder::scan_plot_file(ctx);
  });
}
