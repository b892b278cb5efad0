// A run context for one vector writer: records in a fresh vector file, the output in a temp
// file (or a device), the console in memory; the writer's bytes and stop line come back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "page_out/render_pass.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "tests/support/record_builders.h"
#include "tests/support/temp_dir.h"
#include "vector_out/output_context.h"

namespace support {

class WriterRun {
 public:
  WriterRun() { ctx.vectors.create(""); }

  WriterRun& records(const std::vector<Rec>& recs) {
    for (const auto& r : recs) ctx.vectors.write(++count, record::VectorRecord{r.x, r.y, r.code});
    out.records = count;
    return *this;
  }
  WriterRun& extents(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
    ctx.drawnExtents = {.xmin = xmin, .xmax = xmax, .ymin = ymin, .ymax = ymax};
    return *this;
  }

  // Runs the writer on the output file; nullopt when it returned, else the stop line.
  // The writer sees the run's output context, whose record count is the number of records
  // written here; it gets that number too.
  std::optional<std::string> run(const std::function<void(vector_out::OutputContext&, std::int32_t)>& writer) {
    if (!ctx.output.is_open()) ctx.output.open_truncate(outputPath());
    out.records = count;
    out.plots = ctx.counters.plots;
    try {
      writer(out, count);
    } catch (const core::FatalStop& stop) {
      return stop.stop_line();
    }
    return std::nullopt;
  }

  std::optional<std::string> run(void (*writer)(vector_out::OutputContext&)) {
    return run([writer](vector_out::OutputContext& c, std::int32_t) { writer(c); });
  }

  std::string outputPath() const { return (dir / "out").string(); }
  std::string output() const { return read_file(dir / "out"); }

  // Console lines, without the empty line the fresh console starts with.
  std::vector<std::string> lines() const {
    std::vector<std::string> text;
    std::istringstream in(console.text() + console.current_line());
    for (std::string line; std::getline(in, line);) text.push_back(line);
    if (!text.empty() && text.front().empty()) text.erase(text.begin());
    return text;
  }

  core::Console console;
  state::RunContext ctx{console};
  // What the writers see of ctx; the record and plot counts are brought up to date by run().
  vector_out::OutputContext out = app::output_context(ctx);
  TempDir dir;
  std::int32_t count = 0;
};

// The render pass with the page writer of the run's format.
inline void render_pass(vector_out::OutputContext& ctx) {
  const auto writer = app::format_info(ctx.options.outputFormat).writer.pages(ctx);
  page_out::EXTRCT(ctx, *writer);
}

inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace support
