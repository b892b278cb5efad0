// CIRCLE: full circles and arcs as chords through the vector pipeline. The pen ends where it
// started; the chord angles accumulate in single precision.

#include "symbols/circles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "input/framing.h"
#include "input/listing.h"
#include "input/numbers.h"
#include "input/text_fields.h"
#include "pipeline/transform.h"
#include "state/run_context.h"
#include "record/vector_record.h"
#include "symbols/angles.h"
#include "symbols/symbol_commands.h"

namespace symbols {
namespace {

struct Pair {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Levels outside 0 to 9 take the nearest end of the table, so the lookup stays in range.
std::int16_t chords(const std::array<std::int16_t, 10>& table, std::int32_t level) {
  return table.at(static_cast<std::size_t>(std::clamp(level, 0, 9)));
}

// One delta group: a delta character and its radix digits.
Pair read_group(state::RunContext& ctx) {
  const auto v = input::next_value(ctx, "CIRCLE");
  const auto digits = input::DELTAS(ctx, v);
  Pair p;
  // The X digits precede the Y digits in the data, so the two reads must keep this order.
  p.x = input::read_radix_number(ctx, digits.nx, "CIRCLE");
  p.y = input::read_radix_number(ctx, digits.ny, "CIRCLE");
  return p;
}

// The 24-bit form carries a pair as two groups, the first one worth 4096 times the second.
Pair read_pair(state::RunContext& ctx, bool wide) {
  const Pair first = read_group(ctx);
  if (!wide) return first;
  const Pair second = read_group(ctx);
  // Multiplied and added in 64 bits, then saturated: groups of 2 and 5 give 8197, -1 and -3 give
  // -4099.
  return {core::saturate_steps(std::int64_t{first.x} * 4096 + second.x),
          core::saturate_steps(std::int64_t{first.y} * 4096 + second.y)};
}

std::int32_t radius(std::int32_t dx, std::int32_t dy) {
  // Each square is at most 2^62; their sum can reach 2^63, which only the unsigned range holds.
  const auto sq = static_cast<std::uint64_t>(std::int64_t{dx} * dx) + static_cast<std::uint64_t>(std::int64_t{dy} * dy);
  return core::nearest_steps(std::sqrt(static_cast<float>(sq)));
}

Point offset(Point p, std::int32_t dx, std::int32_t dy) {
  return {core::saturate_steps(std::int64_t{p.x} + dx), core::saturate_steps(std::int64_t{p.y} + dy)};
}

void list_centre(state::RunContext& ctx, Point c, std::int32_t r) {
  if (!ctx.options.listOnly) return;
  ctx.console.append(", M= " + input::integer_field(c.x, 8) + input::integer_field(c.y, 8) +
                     ", R= " + input::integer_field(r, 8));
}

// Direction from the centre back to the start point, whose offset from the start is (dx, dy).
float start_angle(std::int32_t dx, std::int32_t dy) {
  // The start lies at (-dx, -dy) from the centre, so the quadrants are the opposite of those in
  // end_angle: a centre at (100, 0) has the start to its left and gives pi. A start straight to
  // the right of the centre gives 2*pi, not 0.
  if (dx == 0) return dy > 0 ? 3.0f * kPi / 2.0f : kPi / 2.0f;
  const float a = std::atan(std::fabs(static_cast<float>(dy)) / std::fabs(static_cast<float>(dx)));
  if (dx <= 0 && dy >= 0) return kTwoPi - a;
  if (dx >= 0 && dy >= 0) return kPi + a;
  if (dx >= 0 && dy <= 0) return kPi - a;
  return a;
}

// Direction of the end offset (ex, ey) from the centre; (0, 0) is the caller's case.
float end_angle(std::int32_t ex, std::int32_t ey) {
  if (ex == 0) return ey > 0 ? kPi / 2.0f : 3.0f * kPi / 2.0f;
  const float a = std::atan(std::fabs(static_cast<float>(ey)) / std::fabs(static_cast<float>(ex)));
  if (ex <= 0 && ey >= 0) return kPi - a;
  if (ex <= 0 && ey <= 0) return kPi + a;
  if (ex >= 0 && ey <= 0) return kTwoPi - a;
  return a;
}

// The chord end at angle theta, truncated toward zero.
Point on_circle(Point c, std::int32_t r, float theta) {
  // Truncated after the centre is added: a sum of 10.9 gives 10, and -10.9 gives -10.
  return {core::truncate_steps(static_cast<double>(std::cos(theta)) * r + c.x),
          core::truncate_steps(static_cast<double>(std::sin(theta)) * r + c.y)};
}

void draw_to(state::RunContext& ctx, Point p) { pipeline::VECTOR(ctx, record::code::kDraw, p.y, p.x); }
void move_to(state::RunContext& ctx, Point p) { pipeline::VECTOR(ctx, record::code::kMove, p.y, p.x); }

}  // namespace

// Reads the type, then the centre pair, then for an arc the end pair, and draws. A change to the
// dash flag lasts for this one command.
void CIRCLE(state::RunContext& ctx) {
  const bool listing = ctx.options.listOnly;
  if (listing) input::listing_line(ctx, "CIRCLE");
  const auto t = input::next_value(ctx, "CIRCLE");
  if (t < 0 || t > 15) {
    ctx.console.begin_errors();
    ctx.console.new_line();
    ctx.console.new_line("CIRCLE: Wrong circle/arc type");
    input::POSMSG(ctx, ctx.message.position(), "*");
    core::stop("CIRCLE");
  }
  // The type is four flag bits: 5 is counter-clockwise (1 set), dashed (2 clear), a full circle (4
  // set) and 16 bit (8 clear). A full circle makes no use of the direction.
  const bool counterClockwise = (t & 1) != 0;
  const bool forceDashes = (t & 2) == 0;
  const bool fullCircle = (t & 4) != 0;
  const bool wide = (t & 8) != 0;
  const bool dashesBefore = ctx.dash.enabled;
  if (forceDashes && !ctx.options.solidLines) ctx.dash.enabled = true;

  const Pair centre = read_pair(ctx, wide);
  // A full circle carries no end pair; reading one would take the characters that follow the
  // command.
  const Pair end = fullCircle ? Pair{} : read_pair(ctx, wide);
  if (listing) {
    ctx.console.append(wide ? ": 24 bit" : ": 16 bit");
    ctx.console.append(fullCircle ? ", ARC=F" : ", ARC=T");
  }
  if (fullCircle) {
    DRWCIR(ctx, centre.x, centre.y);
  } else {
    DRWARC(ctx, centre.x, centre.y, end.x, end.y, counterClockwise);
  }
  if (forceDashes) ctx.dash.enabled = dashesBefore;
}

void DRWCIR(state::RunContext& ctx, std::int32_t centreX, std::int32_t centreY) {
  const Point s{ctx.plot.currentX, ctx.plot.currentY};
  const Point c = offset(s, centreX, centreY);
  const auto r = radius(centreX, centreY);
  const auto n = chords(kCircleChords, ctx.curves.toleranceLevel);
  list_centre(ctx, c, r);
  if (centreX == 0 && centreY == 0) return;

  const float step = kTwoPi / static_cast<float>(n);
  float theta = start_angle(centreX, centreY);
  for (std::int32_t i = 1; i <= n; ++i) {
    // Stepped before drawing: the first chord ends one step past the start, the nth a full turn
    // past it.
    theta = theta + step;
    draw_to(ctx, on_circle(c, r, theta));
  }
  // Chord ends are truncated and may miss the start by a step, so the pen goes back to the exact
  // point.
  move_to(ctx, s);
}

// Draws an arc from the current position about a centre given relative to it; the end is given
// relative to the centre, not to the start. The radius comes from the start alone: the end sets
// the sweep and, where the last step would overshoot, the final point.
void DRWARC(state::RunContext& ctx, std::int32_t centreX, std::int32_t centreY, std::int32_t endX, std::int32_t endY,
            bool counterClockwise) {
  const Point s{ctx.plot.currentX, ctx.plot.currentY};
  const Point c = offset(s, centreX, centreY);
  const Point e = offset(c, endX, endY);
  const auto r = radius(centreX, centreY);
  const auto n = chords(kArcChords, ctx.curves.toleranceLevel);
  list_centre(ctx, c, r);
  if (centreX == 0 && centreY == 0) return;
  if (endX == 0 && endY == 0) return;

  const float thetaStart = start_angle(centreX, centreY);
  const float thetaEnd = end_angle(endX, endY);
  float step = kTwoPi / static_cast<float>(n);
  float sweep = 0.0f;
  if (counterClockwise) {
    // A turn past the +X axis needs the extra 2*pi: from 3*pi/2 to pi/2 the sweep is pi. Equal
    // angles give a full turn.
    sweep = thetaEnd > thetaStart ? thetaEnd - thetaStart : kTwoPi - thetaStart + thetaEnd;
  } else {
    sweep = thetaEnd < thetaStart ? thetaStart - thetaEnd : thetaStart + kTwoPi - thetaEnd;
    step = -step;
  }
  // The sweep is positive in both directions, so progress is measured with the sign of the step
  // removed.
  const float stepSize = std::fabs(step);
  float theta = thetaStart;
  for (std::int32_t i = 1; i <= n; ++i) {
    theta = theta + step;
    const Point p = on_circle(c, r, theta);
    const float swept = static_cast<float>(i) * stepSize;
    // With 36 chords a step is about 0.1745: a sweep of pi/2 is met at i = 9 and ends on the
    // circle, while one of 1.6 is passed at i = 10 and the last chord goes to e instead.
    if (std::fabs(swept - sweep) < 0.0001f) {
      draw_to(ctx, p);
      break;
    }
    if (swept > sweep) {
      draw_to(ctx, e);
      break;
    }
    draw_to(ctx, p);
  }
  move_to(ctx, s);
}

}  // namespace symbols
