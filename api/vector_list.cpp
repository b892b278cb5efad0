/*
 * Replays the records of a finished input pass into a list of moves and draws in millimetres.
 * vector_list() hands a collector to the replay, which calls pen() and marker() to change the
 * state and move() and draw() to add an entry with that state. The order of the calls therefore
 * decides which pen and plot a vector gets. The extents and counters of the context must be
 * complete before, since the offsets and the record range come from them.
 */
#include "api/vector_list.h"

#include "core/rounding.h"
#include "core/run_options.h"
#include "render/plot_device.h"
#include "render/replay.h"
#include "state/run_context.h"
#include "vector_out/units.h"

namespace api {

namespace {

// The replay's calls as the vectors of the interface: moves and draws with their pen, plot
// and page, placed as the HP-GL/2 output places them (HP-GL units, single precision).
class VectorCollector final : public render::Drawing {
 public:
  // Keeps references to the options, the extents and the list, so these must outlive the
  // collector. With one plot or merged plots the page stays 1, whatever plot number the markers
  // reach.
  VectorCollector(const state::RunContext& ctx, std::vector<tavo_vector>& out)
      : options_(ctx.options), extents_(ctx.drawnExtents), out_(out),
        onePage_(ctx.counters.plots == 1 || ctx.options.mergePlots) {
    const float f = vector_out::units_per_step(40.0f, options_.stepsPerInch);
    fx_ = f * options_.scaleX;
    fy_ = f * options_.scaleY;
  }
  void pen(std::int32_t plotPen) override { pen_ = core::output_pen(options_, plotPen); }
  void marker(render::Marker m) override {
    // Plot numbers start at 1, so the marker of a new plot raises the number for the vectors that
    // follow it.
    if (m.new_plot()) ++plot_;
  }
  void move(std::int32_t x, std::int32_t y) override { add(x, y, false); }
  void draw(std::int32_t x, std::int32_t y) override { add(x, y, true); }

 private:
  // The offset from the lower left corner is scaled in single precision to HP-GL units, 40 to the
  // millimetre, and only then divided in double: 100 units give 2.5 mm.
  void add(std::int32_t x, std::int32_t y, bool down) {
    const float ux = vector_out::offset(x, extents_.xmin) * fx_;
    const float uy = vector_out::offset(y, extents_.ymin) * fy_;
    out_.push_back({.page = onePage_ ? 1 : plot_,
                    .plot = plot_,
                    .pen = pen_,
                    .pen_down = down ? 1 : 0,
                    .x = static_cast<double>(ux) / 40.0,
                    .y = static_cast<double>(uy) / 40.0});
  }

  const core::RunOptions& options_;
  const record::Extents& extents_;
  std::vector<tavo_vector>& out_;
  bool onePage_;
  float fx_ = 0, fy_ = 0;
  std::int32_t plot_ = 1;
  std::int32_t pen_ = 0;
};

}  // namespace

std::vector<tavo_vector> vector_list(state::RunContext& ctx) {
  std::vector<tavo_vector> vectors;
  VectorCollector collector(ctx, vectors);
  const render::PlotRecords records(
      ctx.vectors, ctx.console,
      {.drawn = ctx.drawnExtents, .records = ctx.counters.records, .plots = ctx.counters.plots},
      ctx.options.mergePlots);
  // Record numbers start at 1, and the last one is the record count itself.
  records.replay(1, ctx.counters.records, collector, "TAVO");
  return vectors;
}

}  // namespace api
