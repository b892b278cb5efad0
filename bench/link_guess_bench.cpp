// What /AUTO costs: the whole run over the 5-million-vector line plot to HP-GL, once with the
// link settings from TAVO.CFG and once guessed from the plot, and the guess alone. The guess
// reads only the head of the file, so its cost does not grow with the plot.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "bench/bench_plots.h"
#include "core/fatal_stop.h"
#include "decoder/link_guess.h"
#include "state/run_context.h"
#include "tests/support/pci_builder.h"
#include "tests/support/temp_dir.h"

namespace {

// The run's folder: the line plot's, with a TAVO.CFG for it (the line plot is written with the
// default framing of the fixtures).
const std::filesystem::path& run_folder() {
  static const auto dir = [] {
    const auto d = bench::line_plot().parent_path();
    support::write_file(d / "TAVO.CFG", support::config_text(support::Framing{}, "benchmark plots"));
    return d;
  }();
  return dir;
}

void run(benchmark::State& state, bool guess) {
  const auto dir = run_folder();
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  static std::FILE* sink = std::fopen("/dev/null", "w");
  std::vector<std::string> args{bench::line_plot().string(), "/FMT=HPGL", "/FILE=line.hpgl", "/OPEN"};
  if (guess) args.emplace_back("/AUTO");
  for (auto _ : state) {
    core::Console console(sink, false);
    state::RunContext ctx(console);
    try {
      app::TAVO(ctx, args);
    } catch (const core::FatalStop& stop) {
      state.SkipWithError(stop.what());
      break;
    }
  }
  std::filesystem::current_path(previous);
}

void BM_ConvertWithConfigurationFile(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ConvertWithConfigurationFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConvertWithGuess(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_ConvertWithGuess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GuessAlone(benchmark::State& state) {
  const auto text = support::read_file(bench::line_plot());
  const std::vector<std::uint8_t> head(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(decoder::kGuessHead));
  std::size_t candidates = 0;
  for (auto _ : state) {
    const auto g = decoder::guess_link(head, core::RunOptions{}, state::TransformSettings{});
    if (!g) {
      state.SkipWithError("no guess");
      break;
    }
    benchmark::DoNotOptimize(g);
  }
  candidates = decoder::link_candidates(head).size();
  state.counters["candidates"] = static_cast<double>(candidates);
}
BENCHMARK(BM_GuessAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
