#include "symbols/labels.h"

#include <algorithm>
#include <cmath>

#include "core/rounding.h"
#include "pipeline/transform.h"
#include "record/label.h"
#include "state/run_context.h"

namespace symbols {

namespace {

// A direction probe long enough that the transform's rounding of its end is negligible.
constexpr double kProbe = 65536.0;

struct Offset {
  double x = 0.0, y = 0.0;
};

// Where the transform takes the point `from` + (dx, dy), as an offset from where it takes `from`.
Offset transformed_offset(const state::RunContext& ctx, std::int32_t x, std::int32_t y, double dx, double dy,
                          std::int32_t tx, std::int32_t ty) {
  std::int32_t px = core::saturate_steps(static_cast<std::int64_t>(x) + static_cast<std::int64_t>(std::lround(dx)));
  std::int32_t py = core::saturate_steps(static_cast<std::int64_t>(y) + static_cast<std::int64_t>(std::lround(dy)));
  pipeline::ROTATE(ctx, px, py);
  return {static_cast<double>(px) - tx, static_cast<double>(py) - ty};
}

}  // namespace

void note_label(state::RunContext& ctx, std::span<const std::uint8_t> characters) {
  if (ctx.options.listOnly || ctx.labels.size() >= record::kMaxLabels) return;
  record::Label label;
  for (const std::uint8_t c : characters)
    if (c >= 32 && c <= 126) label.text.push_back(static_cast<char>(c));
  if (label.text.find_first_not_of(' ') == std::string::npos) return;

  const auto& s = ctx.symbols;
  std::int32_t x = ctx.plot.currentX, y = ctx.plot.currentY;
  const std::int32_t ux = x, uy = y;
  pipeline::ROTATE(ctx, x, y);
  const double angle = static_cast<double>(s.angle);
  const Offset along = transformed_offset(ctx, ux, uy, kProbe * std::cos(angle), kProbe * std::sin(angle), x, y);
  const double heightSteps = static_cast<double>(s.height) * static_cast<double>(ctx.options.stepsPerInch);
  // The height as the transform scales it: the step multiplier, nothing else.
  const double multiplier = std::abs(static_cast<double>(ctx.controller.stepMultiplier));

  label.afterRecord = ctx.counters.records;
  label.x = x;
  label.y = y;
  label.height = heightSteps * (multiplier == 0.0 ? 1.0 : multiplier);
  label.angle = (along.x == 0.0 && along.y == 0.0) ? angle : std::atan2(along.y, along.x);
  if (label.angle < 0.0) label.angle += 2.0 * 3.14159265358979323846;
  ctx.labels.push_back(std::move(label));
}

}  // namespace symbols
