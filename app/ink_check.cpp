#include "app/ink_check.h"

#include <algorithm>
#include <cstdint>

#include "app/run_sequence.h"
#include "core/fatal_stop.h"
#include "render/plot_device.h"
#include "render/replay.h"
#include "state/run_context.h"

namespace app {
namespace {

// The records are read a block at a time, so that the search ends soon after the first draw.
constexpr std::int64_t kBlockRecords = 4096;

class InkFinder final : public render::Drawing {
 public:
  void draw(std::int32_t /*x*/, std::int32_t /*y*/) override { found = true; }
  bool found = false;
};

}  // namespace

void check_ink(state::RunContext& ctx) {
  const auto records = plot_records(ctx);
  const std::int64_t last = records.document().records;
  InkFinder ink;
  for (std::int64_t first = 1; first <= last && !ink.found; first += kBlockRecords) {
    records.replay(static_cast<std::int32_t>(first), static_cast<std::int32_t>(std::min(first + kBlockRecords - 1, last)),
                   ink, "TAVO");
  }
  if (ink.found) return;
  ctx.console.begin_errors();
  ctx.console.new_line();
  core::fail(ctx.console, "Nothing drawn: every pen-down line of the plot is a gap of its dash pattern", "TAVO");
}

}  // namespace app
