// Throughput of the input pass and of the writers: a generated plain line plot of 5 million
// pen-down deltas is decoded into the vector file, then written as HP-GL and as PCI; a plot of
// 1 million random vectors on A4 is rendered to PCL5+, ESCP24+ and PostScript. Reports bytes
// per second (plot data in, output out), vectors per second and the peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>

#include "app/run_sequence.h"
#include "bench/bench_plots.h"
#include "core/fatal_stop.h"
#include "decoder/input_pass.h"
#include "state/run_context.h"

namespace {

void BM_InputPass(benchmark::State& state) {
  const auto& path = bench::line_plot();
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::int64_t bytes = 0, vectors = 0;
  for (auto _ : state) {
    core::Console console(sink, false);
    state::RunContext ctx(console);
    ctx.protocol.syncValue = 2;
    ctx.protocol.eomValue = 3;
    ctx.protocol.xonXoffOrDirect = true;
    if (!ctx.plotFile.open(path.string()) || !ctx.vectors.create("")) {
      state.SkipWithError("cannot open files");
      return;
    }
    try {
      decoder::scan_plot_file(ctx);
      ctx.vectors.flush();
    } catch (const core::FatalStop& stop) {
      state.SkipWithError(stop.what());
      return;
    }
    bytes += ctx.counters.bytesRead;
    vectors += ctx.counters.vectors;
  }
  state.SetBytesProcessed(bytes);
  state.counters["vectors/s"] = benchmark::Counter(static_cast<double>(vectors), benchmark::Counter::kIsRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_InputPass)->Unit(benchmark::kMillisecond)->UseRealTime();

// A writer over the vector file of the same plot, decoded once; output to /dev/null.
template <typename Writer>
void run_writer(benchmark::State& state, const std::filesystem::path& plot, Writer writer) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  core::Console console(sink, false);
  state::RunContext ctx(console);
  ctx.protocol.syncValue = 2;
  ctx.protocol.eomValue = 3;
  ctx.protocol.xonXoffOrDirect = true;
  if (!ctx.plotFile.open(plot.string()) || !ctx.vectors.create("")) {
    state.SkipWithError("cannot open files");
    return;
  }
  decoder::scan_plot_file(ctx);
  ctx.vectors.flush();
  std::int64_t bytes = 0, vectors = 0;
  const auto out = plot.parent_path() / "bench.out";
  for (auto _ : state) {
    if (!ctx.output.open_truncate(out.string())) {
      state.SkipWithError("cannot open output");
      return;
    }
    try {
      writer(ctx);
    } catch (const core::FatalStop& stop) {
      state.SkipWithError(stop.what());
      return;
    }
    bytes += static_cast<std::int64_t>(std::filesystem::file_size(out));
    vectors += ctx.counters.records;
  }
  state.SetBytesProcessed(bytes);
  state.counters["vectors/s"] = benchmark::Counter(static_cast<double>(vectors), benchmark::Counter::kIsRate);
}

void BM_HpglWriter(benchmark::State& state) {
  run_writer(state, bench::line_plot(), [](state::RunContext& ctx) { app::write_output(ctx, app::format_info(core::OutputFormat::HPGL)); });
}
BENCHMARK(BM_HpglWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PciWriter(benchmark::State& state) {
  run_writer(state, bench::line_plot(), [](state::RunContext& ctx) {
    app::write_output(ctx, app::format_info(core::OutputFormat::PCI));
  });
}
BENCHMARK(BM_PciWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page-finding pass with one page device over 1 million random vectors on A4.
void render(benchmark::State& state, core::OutputFormat format) {
  run_writer(state, bench::raster_plot(), [format](state::RunContext& ctx) {
    ctx.options.outputFormat = format;
    app::write_output(ctx, app::format_info(format));
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
void BM_Pcl5PlusA4(benchmark::State& state) { render(state, core::OutputFormat::PCL5PLUS); }
void BM_Escp24PlusA4(benchmark::State& state) { render(state, core::OutputFormat::ESCP24PLUS); }
void BM_PostScriptA4(benchmark::State& state) { render(state, core::OutputFormat::PS); }
BENCHMARK(BM_Pcl5PlusA4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Escp24PlusA4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PostScriptA4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
