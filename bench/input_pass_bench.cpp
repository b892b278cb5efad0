// Throughput of the input pass and of the vector writers: a generated plain line plot of
// 5 million pen-down deltas is decoded into the vector file, then written as HP-GL and as
// PCI. Reports bytes per second (plot data in, output out), vectors per second and the peak
// resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "app/fatal_stop.h"
#include "app/run_context.h"
#include "input/input_pass.h"
#include "vector_out/vector_writers.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long kDeltas = 5'000'000;

// One plot on a sheet: pen 1 down, then 5 million deltas going round a small rectangle,
// 40 to a message.
const std::filesystem::path& plot_file() {
  static support::TempDir dir;
  static const auto path = [] {
    support::PciFile file;
    support::Message head;
    head.search_address(1).pen_select(1).pen_down();
    file.message(head);
    long left = kDeltas;
    while (left > 0) {
      support::Message m;
      static constexpr int kSides[4][2] = {{200, 0}, {0, 150}, {-200, 0}, {0, -150}};
      for (int i = 0; i < 40 && left > 0; ++i, --left) m.delta(kSides[i % 4][0], kSides[i % 4][1]);
      file.message(m);
    }
    const auto p = dir / "bench.pci";
    support::write_file(p, file.bytes());
    return p;
  }();
  return path;
}

void BM_InputPass(benchmark::State& state) {
  const auto& path = plot_file();
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::int64_t bytes = 0, vectors = 0;
  for (auto _ : state) {
    app::Console console(sink, false);
    app::RunContext ctx(console);
    ctx.protocol.syncValue = 2;
    ctx.protocol.eomValue = 3;
    ctx.protocol.xonXoffOrDirect = true;
    if (!ctx.plotFile.open(path.string()) || !ctx.vectors.create("")) {
      state.SkipWithError("cannot open files");
      return;
    }
    try {
      input::scan_plot_file(ctx);
      ctx.vectors.flush();
    } catch (const app::FatalStop& stop) {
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
void run_writer(benchmark::State& state, Writer writer) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  app::Console console(sink, false);
  app::RunContext ctx(console);
  ctx.protocol.syncValue = 2;
  ctx.protocol.eomValue = 3;
  ctx.protocol.xonXoffOrDirect = true;
  if (!ctx.plotFile.open(plot_file().string()) || !ctx.vectors.create("")) {
    state.SkipWithError("cannot open files");
    return;
  }
  input::scan_plot_file(ctx);
  ctx.vectors.flush();
  std::int64_t bytes = 0, vectors = 0;
  const auto out = plot_file().parent_path() / "bench.out";
  for (auto _ : state) {
    if (!ctx.output.open_truncate(out.string())) {
      state.SkipWithError("cannot open output");
      return;
    }
    try {
      writer(ctx);
    } catch (const app::FatalStop& stop) {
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
  run_writer(state, [](app::RunContext& ctx) { vector_out::CCHPGL(ctx, ctx.counters.records); });
}
BENCHMARK(BM_HpglWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PciWriter(benchmark::State& state) {
  run_writer(state, [](app::RunContext& ctx) {
    vector_out::CCCC(ctx, false, ctx.drawnExtents, ctx.counters.records, 1);
  });
}
BENCHMARK(BM_PciWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
