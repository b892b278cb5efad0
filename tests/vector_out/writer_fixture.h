// A run context for one vector writer: records in a fresh vector file, the output in a temp
// file (or a device), the console in memory; the writer's bytes and stop line come back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/fatal_stop.h"
#include "app/run_context.h"
#include "pipeline/vector_record.h"
#include "tests/support/record_builders.h"
#include "tests/support/temp_dir.h"

namespace support {

class WriterRun {
 public:
  WriterRun() { ctx.vectors.create(""); }

  WriterRun& records(const std::vector<Rec>& recs) {
    for (const auto& r : recs) ctx.vectors.write(++count, pipeline::VectorRecord{r.x, r.y, r.code});
    return *this;
  }
  WriterRun& extents(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
    ctx.drawnExtents = {.xmin = xmin, .xmax = xmax, .ymin = ymin, .ymax = ymax};
    return *this;
  }

  // Runs the writer on the output file; nullopt when it returned, else the stop line.
  std::optional<std::string> run(const std::function<void(app::RunContext&, std::int32_t)>& writer) {
    if (!ctx.output.is_open()) ctx.output.open_truncate(outputPath());
    try {
      writer(ctx, count);
    } catch (const app::FatalStop& stop) {
      return stop.stop_line();
    }
    return std::nullopt;
  }

  std::string outputPath() const { return (dir / "out").string(); }
  std::string output() const { return read_file(dir / "out"); }

  // Console lines, without the empty line the fresh console starts with.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(console.text() + console.current_line());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    if (!out.empty() && out.front().empty()) out.erase(out.begin());
    return out;
  }

  app::Console console;
  app::RunContext ctx{console};
  TempDir dir;
  std::int32_t count = 0;
};

inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace support
