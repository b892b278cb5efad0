// The frame of every fuzz target: the bytes after the header become the plot file (in
// memory), a run context on a silent console is set up from the header, and the target's
// pass runs on it. A FatalStop is a normal end of an input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "fuzz/memory_file.h"
#include "state/run_context.h"

namespace fuzz {

template <typename Configure, typename Pass>
int run_one_input(const std::uint8_t* data, std::size_t size, std::size_t header, Configure configure, Pass pass) {
  if (size < header) return 0;
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const MemoryFile plot(std::span(data + header, size - header));
  if (!plot.ok()) return 0;
  core::Console console(sink, false);
  state::RunContext ctx(console);
  configure(ctx, data);
  if (!ctx.plotFile.open(plot.path())) return 0;
  try {
    pass(ctx);
  } catch (const core::FatalStop&) {
  }
  return 0;
}

}  // namespace fuzz
