// A run context for one vector writer or device: records in a fresh vector file, the output in
// a temp file (or a device), the console in memory; the writer's bytes and stop line come back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/output_formats.h"
#include "app/run_sequence.h"
#include "core/console.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "tests/support/record_builders.h"
#include "tests/support/temp_dir.h"

namespace support {

class WriterRun {
 public:
  WriterRun() { ctx.vectors.create(""); }

  WriterRun& records(const std::vector<Rec>& recs) {
    for (const auto& r : recs) ctx.vectors.write(++count, record::VectorRecord{r.x, r.y, r.code});
    return *this;
  }
  WriterRun& extents(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
    ctx.drawnExtents = {.xmin = xmin, .xmax = xmax, .ymin = ymin, .ymax = ymax};
    return *this;
  }

  // Runs `writer` on the output file with the number of records written here; nullopt when
  // it returned, else the stop line.
  std::optional<std::string> run(const std::function<void(std::int32_t)>& writer) {
    if (!ctx.output.is_open()) ctx.output.open_truncate(outputPath());
    try {
      writer(count);
    } catch (const core::FatalStop& stop) {
      return stop.stop_line();
    }
    return std::nullopt;
  }

  // Runs the device of the format as the program does, over the records written here; with
  // `unreadable`, the run claims that many records more than the vector file holds.
  std::optional<std::string> run_device(core::OutputFormat format, std::int32_t unreadable = 0) {
    return run([&](std::int32_t n) {
      ctx.counters.records = n + unreadable;
      app::write_output(ctx, app::format_info(format));
    });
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
  TempDir dir;
  std::int32_t count = 0;
};

inline std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (const int v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace support
