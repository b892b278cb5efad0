// Shared by the symbol tests: the command fixture of the input tests, a known symbol size,
// and the records as readable values.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "record/vector_record.h"
#include "tests/support/record_print.h"
#include "tests/input/command_fixture.h"
#include "tests/support/symbol_builder.h"


namespace symbols_test {

using record::VectorRecord;
using support::CommandRun;
using support::failure_lines;
using support::Message;

inline constexpr std::int16_t D = record::code::kDraw;
inline constexpr std::int16_t M = record::code::kMove;

// 0.1 inch at 2032 steps per inch: 203.2 steps, a glyph unit of 13.55 steps.
inline constexpr float kTenthInch = 0.1f;
// A glyph unit of 10 steps: 150 steps per 15 units.
inline constexpr float kUnit10 = 150.0f / 2032.0f;

// Position of the n-th character (1-based) of the loaded message.
inline std::int32_t at(std::int32_t n) { return CommandRun::kMessageStart + n; }

inline std::vector<std::string> with_stop(std::vector<std::string> lines, const std::string& routine) {
  lines.push_back("STOP [" + routine + "]");
  return lines;
}

// The console lines of a run that stopped, ending with its stop line.
inline std::vector<std::string> stop_lines(const CommandRun& run, std::size_t n, const std::string& routine) {
  return with_stop(run.last_lines(n), routine);
}

}  // namespace symbols_test
