// Redraw time of the viewer at 1280 x 960: the 5 million-delta line plot and the 1 million
// random vectors on A4, the whole page and zoomed 10 times; also 5 million distinct random
// vectors (no repeats to keep once) built straight into a page. Reports the segments kept and
// drawn per redraw, and the time to read the page from the vector file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "bench/bench_plots.h"
#include "decoder/input_pass.h"
#include "preview/view_draw.h"
#include "render/replay.h"
#include "state/run_context.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;

// A plot decoded into its vector file, as the viewer's writer finds it.
struct Decoded {
  explicit Decoded(const std::filesystem::path& plot) : console(std::fopen("/dev/null", "w"), false), ctx(console) {
    ctx.protocol.syncValue = 2;
    ctx.protocol.eomValue = 3;
    ctx.protocol.xonXoffOrDirect = true;
    ctx.plotFile.open(plot.string());
    ctx.vectors.create("");
    decoder::scan_plot_file(ctx);
    ctx.vectors.flush();
    records.emplace(ctx.vectors, console,
                    render::Document{.drawn = ctx.drawnExtents, .records = ctx.counters.records,
                                     .plots = ctx.counters.plots},
                    false);
  }
  // The whole plot as one page, as the page-finding pass hands it to the viewer.
  render::Page page() const {
    const auto& d = ctx.drawnExtents;
    return {*records, {.page = 1, .ymax = d.ymax, .xmax = d.xmax, .ymin = d.ymin, .xmin = d.xmin,
                      .lastRecord = ctx.counters.records, .firstRecord = 1}};
  }
  core::Console console;
  state::RunContext ctx;
  std::optional<render::PlotRecords> records;
};

const preview::ViewPage& page_of(const std::filesystem::path& plot) {
  static std::map<std::filesystem::path, preview::ViewPage> pages;
  auto it = pages.find(plot);
  if (it == pages.end()) {
    Decoded d(plot);
    it = pages.emplace(plot, preview::load_page(d.ctx.options, d.page())).first;
  }
  return it->second;
}

// 5 million random vectors of up to 300 steps on A4 in 4 pens, none repeated.
const preview::ViewPage& distinct_page() {
  static const preview::ViewPage page = [] {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> step(-300, 300);
    preview::PageBuilder b({.page = 1, .ymax = 23000, .xmax = 16000, .ymin = 0, .xmin = 0});
    std::int32_t x = 8000, y = 11000;
    for (int i = 0; i < 5'000'000; ++i) {
      const std::int32_t nx = std::clamp(x + step(random), 0, 16000), ny = std::clamp(y + step(random), 0, 23000);
      b.add(1 + i / 1'250'000, {x, y, nx, ny});
      x = nx;
      y = ny;
    }
    return b.finish();
  }();
  return page;
}

// One redraw of the page, fitted and zoomed by `zoom` about the middle of the window or, for
// the line plot (whose lines are the page's edges), about its lower left corner.
void redraw(benchmark::State& state, const preview::ViewPage& page, double zoom, bool atCorner = false) {
  const preview::ViewArea area{kWidth, kHeight, 16, preview::kStatusRows};
  const auto& w = page.window;
  const preview::PlotBox box{static_cast<double>(w.xmin), static_cast<double>(w.ymin), static_cast<double>(w.xmax),
                             static_cast<double>(w.ymax)};
  preview::ViewTransform view = preview::fit(box, area);
  const double column = atCorner ? view.column(box.xmin) : kWidth / 2.0;
  const double row = atCorner ? view.row(box.ymin) : (kHeight - preview::kStatusRows) / 2.0;
  preview::zoom_about(view, zoom, column, row, box, area);
  preview::Canvas canvas(kWidth, kHeight);
  std::size_t drawn = 0;
  for (auto _ : state) {
    preview::PageDrawing d;
    d.start(page, view, {}, canvas);
    d.draw([] { return false; });
    drawn = d.drawn_segments();
    benchmark::DoNotOptimize(canvas.pixel(0, 0));
  }
  state.counters["segments_kept"] = static_cast<double>(page.segments.size());
  state.counters["segments_drawn"] = static_cast<double>(drawn);
}

void BM_ViewLoadLinePlot5M(benchmark::State& state) {
  Decoded d(bench::line_plot());
  for (auto _ : state) benchmark::DoNotOptimize(preview::load_page(d.ctx.options, d.page()).segments.size());
}
void BM_ViewLoadRandomA4_1M(benchmark::State& state) {
  Decoded d(bench::raster_plot());
  for (auto _ : state) benchmark::DoNotOptimize(preview::load_page(d.ctx.options, d.page()).segments.size());
}
void BM_ViewRedrawLinePlot5M(benchmark::State& state) { redraw(state, page_of(bench::line_plot()), 1); }
void BM_ViewRedrawLinePlot5MZoom10(benchmark::State& state) { redraw(state, page_of(bench::line_plot()), 10, true); }
void BM_ViewRedrawRandomA4_1M(benchmark::State& state) { redraw(state, page_of(bench::raster_plot()), 1); }
void BM_ViewRedrawRandomA4_1MZoom10(benchmark::State& state) { redraw(state, page_of(bench::raster_plot()), 10); }
void BM_ViewRedrawDistinct5M(benchmark::State& state) { redraw(state, distinct_page(), 1); }
void BM_ViewRedrawDistinct5MZoom10(benchmark::State& state) { redraw(state, distinct_page(), 10); }

BENCHMARK(BM_ViewLoadLinePlot5M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewLoadRandomA4_1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawLinePlot5M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawLinePlot5MZoom10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawRandomA4_1M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawRandomA4_1MZoom10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawDistinct5M)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewRedrawDistinct5MZoom10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
