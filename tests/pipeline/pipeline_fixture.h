// Shared by the pipeline tests: a run context on a memory console with an open vector file,
// reading back what was written, and the console lines of a fatal stop.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "tests/support/record_print.h"


namespace pipeline_test {

using record::VectorRecord;

struct Context {
  core::Console console;
  state::RunContext ctx{console};
  explicit Context(bool openVectors = true) {
    if (openVectors) {
      EXPECT_TRUE(ctx.vectors.create(""));
    }
  }

  std::vector<VectorRecord> records() {
    std::vector<VectorRecord> out;
    for (std::int32_t n = 1; n <= ctx.counters.records; ++n) {
      VectorRecord r;
      EXPECT_TRUE(ctx.vectors.read(n, r)) << "record " << n;
      out.push_back(r);
    }
    return out;
  }

  // Every console line, the unfinished one included.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    std::istringstream in(console.text());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    out.push_back(console.current_line());
    return out;
  }

  // The lines printed after `before` lines were there, followed by the stop line.
  std::vector<std::string> lines_since(std::size_t before, const core::FatalStop& stop) const {
    auto all = lines();
    std::vector<std::string> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
    out.push_back(stop.stop_line());
    return out;
  }
};

inline constexpr std::int16_t D = record::code::kDraw;
inline constexpr std::int16_t M = record::code::kMove;

}  // namespace pipeline_test
