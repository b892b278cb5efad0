// Throughput of the input pass: a generated plain line plot of 5 million pen-down deltas is
// decoded into the vector file. Reports plot bytes per second, vectors per second and the
// peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "app/fatal_stop.h"
#include "app/run_context.h"
#include "input/input_pass.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr long kDeltas = 5'000'000;

// One plot: pen 1 down, then a zigzag of short deltas, 40 to a message.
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
      for (int i = 0; i < 40 && left > 0; ++i, --left) m.delta(i % 2 ? 7 : -5, i % 3 ? 3 : -4);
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

}  // namespace

BENCHMARK_MAIN();
