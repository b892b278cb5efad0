
#include "pipeline/line_output.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "pipeline/record_output.h"
#include "state/run_context.h"
#include "record/vector_record.h"

namespace pipeline {

namespace {

constexpr double kTolerance = 1.0E-5;
// The vertical directions are single-precision constants widened to double.
constexpr double kHalfPi = static_cast<double>(static_cast<float>(std::numbers::pi / 2.0));
constexpr double kThreeHalfPi = static_cast<double>(static_cast<float>(3.0 * std::numbers::pi / 2.0));
constexpr double kPi = std::numbers::pi;

// A multiple of every segment count 1 to 16: taking it off the index keeps the segment in use.
constexpr std::int32_t kIndexCycle = 720720;
constexpr std::int32_t kIndexLimit = 2'000'000'000;

// More pieces than this for one segment make a line that no plotter draws as dashes and a
// scratch file of gigabytes: such a segment is drawn solid.
constexpr double kMaxPieces = 100000.0;

void emit(state::RunContext& ctx, std::int32_t x, std::int32_t y, std::int16_t code) {
  write_record(ctx, record::VectorRecord{.x = x, .y = y, .code = code}, "VECTR2");
}

void emit_dot(state::RunContext& ctx, std::int32_t x, std::int32_t y) {
  emit(ctx, x, y, record::code::kMove);
  emit(ctx, x, y, record::code::kDraw);
}

void next_segment(state::DashState& dash) {
  if (dash.index >= kIndexLimit) dash.index -= kIndexCycle * 1000;
  ++dash.index;
}

std::int32_t segment_in_use(const state::DashState& dash) {
  const std::int64_t n = dash.count;
  const std::int64_t j = ((static_cast<std::int64_t>(dash.index) - 1) % n + n) % n + 1;
  return dash.segments.at(static_cast<std::size_t>(j));
}

// Length of one segment of the pattern as the walk cuts it.
std::int64_t piece_length(std::int32_t segment, double stretch) {
  if (segment > 0) return core::truncate_wide(static_cast<double>(segment) * stretch);
  return std::llabs(static_cast<std::int64_t>(segment));
}

// The stretch factor of the adaptive types: k whole patterns fill the length n. Zero when no
// whole pattern fits or the pattern has no gaps to stretch.
double stretch_factor(const state::DashState& dash, std::int64_t n) {
  const std::int64_t p = dash.patternLength;
  const std::int64_t g = dash.gapLength;
  if (p <= 0 || g <= 0) return 0.0;
  std::int64_t k = n <= p ? 1 : (n + p - 1) / p;
  if (std::llabs(n - k * p) > std::llabs(n - (k - 1) * p)) --k;
  auto factor = [&] {
    return 1.0 + static_cast<double>(n - k * p) / (static_cast<double>(k) * static_cast<double>(g));
  };
  double f = k > 0 ? factor() : 0.0;
  if (k <= 0 || f <= 0.0) {
    --k;
    if (k > 0) f = factor();
  }
  if (k <= 0 || f <= 0.0) return 0.0;
  return f;
}

}  // namespace

void VECTR2(state::RunContext& ctx, std::int32_t mode, std::int32_t y2, std::int32_t x2, std::int32_t y1,
            std::int32_t x1) {
  if (ctx.counters.vectors < core::kStepsMax) ++ctx.counters.vectors;
  state::DashState& dash = ctx.dash;
  const auto segmentMode = static_cast<std::uint8_t>(mode);

  if (mode == record::code::kMove || !ctx.plot.penDown || !dash.enabled) {
    emit(ctx, x2, y2, ctx.options.penUps ? record::code::kDraw : static_cast<std::int16_t>(mode));
    dash.previousMode = segmentMode;
    return;
  }
  if (dash.count <= 0) {
    ctx.console.begin_errors();
    ctx.console.new_line();
    core::fail(ctx.console, "Dash mode enabled before dash pattern assignment", "VECTR2");
  }

  const auto dx = static_cast<double>(static_cast<std::int64_t>(x2) - x1);
  const auto dy = static_cast<double>(static_cast<std::int64_t>(y2) - y1);
  double phi = 0.0;
  if (dx == 0.0) {
    if (dy == 0.0) {
      dash.previousMode = segmentMode;
      return;
    }
    phi = dy > 0.0 ? kHalfPi : kThreeHalfPi;
  } else {
    phi = std::atan(std::fabs(dy / dx));
    if (dx < 0.0 && dy >= 0.0) {
      phi = kPi - phi;
    } else if (dx < 0.0) {
      phi = kPi + phi;
    } else if (dy <= 0.0) {
      phi = 2.0 * kPi - phi;
    }
  }
  const double cosPhi = std::cos(phi);
  const double sinPhi = std::sin(phi);
  const double length = std::fabs(cosPhi) < kTolerance ? std::fabs(dy) : std::fabs(dx / cosPhi);
  const std::int64_t rounded = core::nearest_wide(length);
  if (rounded == 0) {
    dash.previousMode = segmentMode;
    return;
  }

  const std::int32_t type = dash.type;
  const bool adaptive = type == 3 || type == 7;
  const bool dots = type == 5 || type == 7;

  double stretch = 1.0;
  if (adaptive) stretch = stretch_factor(dash, rounded);
  // A pattern whose pieces all have zero length would never get along the line: such a
  // pattern, like an adaptive one that cannot be fitted, draws the segment solid.
  std::int64_t cycle = 0;
  for (std::int32_t j = 1; j <= dash.count; ++j) {
    cycle += piece_length(dash.segments.at(static_cast<std::size_t>(j)), stretch);
  }
  if (stretch <= 0.0 || cycle <= 0) {
    emit(ctx, x2, y2, record::code::kDraw);
    dash.previousMode = segmentMode;
    return;
  }
  if (std::ceil(length / static_cast<double>(cycle)) * dash.count > kMaxPieces) {
    if (!dash.tooManyDashesReported) {
      ctx.console.warning("More than 100000 dashes in one line, drawn solid");
      dash.tooManyDashesReported = true;
    }
    emit(ctx, x2, y2, record::code::kDraw);
    dash.previousMode = segmentMode;
    return;
  }

  if (dash.previousMode == record::code::kMove || adaptive) {
    dash.index = 1;
    dash.carry = 0.0;
  }
  if (dots) emit_dot(ctx, x1, y1);

  double px = x1;
  double py = y1;
  std::int64_t covered = 0;
  std::int64_t coveredBefore = 0;
  std::int16_t pieceCode = record::code::kDraw;
  for (;;) {
    const std::int32_t segment = segment_in_use(dash);
    pieceCode = segment > 0 ? record::code::kMove : record::code::kDraw;
    std::int64_t piece = 0;
    if (dash.carry > 0.0) {
      // The line starts by finishing a segment begun on the previous line.
      if (dash.carry > length) {
        dash.carry -= length;
        break;
      }
      px += dash.carry * cosPhi;
      py += dash.carry * sinPhi;
      covered = core::truncate_wide(dash.carry);
      next_segment(dash);
      dash.carry = 0.0;
    } else {
      piece = piece_length(segment, stretch);
      covered += piece;
      px += static_cast<double>(piece) * cosPhi;
      py += static_cast<double>(piece) * sinPhi;
      if (static_cast<double>(covered) < length + kTolerance) next_segment(dash);
    }
    const auto s = static_cast<double>(covered);
    if (std::fabs(s - length) < kTolerance) break;
    if (s > length) {
      if (!adaptive && std::fabs(dash.carry) < kTolerance) {
        dash.carry = static_cast<double>(piece) - (length - static_cast<double>(coveredBefore));
      }
      break;
    }
    const std::int32_t x = core::nearest_steps(px);
    const std::int32_t y = core::nearest_steps(py);
    if (dots) {
      emit_dot(ctx, x, y);
    } else {
      emit(ctx, x, y, pieceCode);
    }
    coveredBefore = covered;
  }
  if (!dots) emit(ctx, x2, y2, pieceCode);
  dash.previousMode = segmentMode;
}

}  // namespace pipeline
