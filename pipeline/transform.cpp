
/*
 * Carries a pen movement from raw plotter steps to the line output. VECTOR widens the raw extents,
 * clips against the window in untransformed coordinates and hands the surviving pieces to
 * one_segment or two_pieces. These send both ends through ROTATE, widen the drawn extents and call
 * VECTR2 unless only a listing is wanted. The position kept in ctx.plot stays untransformed, so
 * the next movement starts from the requested point.
 */
#include "pipeline/transform.h"

#include <cmath>
#include <utility>

#include "core/rounding.h"
#include "pipeline/line_output.h"
#include "pipeline/record_output.h"
#include "state/run_context.h"
#include "record/vector_record.h"

namespace pipeline {

namespace {

// The angle arithmetic of the rotation is single precision; the results depend on it.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kThreeHalfPi = 3.0f * kPi / 2.0f;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Negating in 64 bits matters for the lowest 32-bit value, whose positive counterpart does not fit
// in 32 bits.
std::int32_t negated(std::int32_t v) { return core::saturate_steps(-static_cast<std::int64_t>(v)); }

bool outside_window(const state::WindowState& w, std::int32_t x, std::int32_t y) {
  return geometry::MODE(w.xmax, w.xmin, x) != 0 || geometry::MODE(w.ymax, w.ymin, y) != 0;
}

Point transformed(const state::RunContext& ctx, Point p) {
  ROTATE(ctx, p.x, p.y);
  return p;
}

void write_move(state::RunContext& ctx, Point p) {
  write_record(ctx, record::VectorRecord{.x = p.x, .y = p.y, .code = record::code::kMove}, "VECTOR");
}

// One segment to the line output, preceded by a move to its start when the movement came
// from outside the window.
void one_segment(state::RunContext& ctx, std::int32_t mode, Point p1, Point p2, bool entersWindow) {
  const Point t1 = transformed(ctx, p1);
  const Point t2 = transformed(ctx, p2);
  // Pen-up movements leave the drawn extents alone. The widening comes before the listOnly return,
  // so a listing still gets its extents.
  if (mode == record::code::kDraw) {
    ctx.drawnExtents.widen(t1.x, t1.y);
    ctx.drawnExtents.widen(t2.x, t2.y);
  }
  if (ctx.options.listOnly) return;
  if (entersWindow) write_move(ctx, t1);
  VECTR2(ctx, mode, t2.y, t2.x, t1.y, t1.x);
}

// An exclusive window crossed by the movement: the pieces before it enters and after it
// leaves the window.
void two_pieces(state::RunContext& ctx, std::int32_t mode, Point last, Point enter, Point leave, Point next) {
  // With a window from x 10 to 20, a movement from x 0 to 30 through it gives the pieces 0 to 10
  // and 20 to 30. An end that lies inside the window drops the piece on its side.
  const state::WindowState& w = ctx.window;
  auto widen = [&](Point a, Point b) {
    if (mode != record::code::kDraw) return;
    ctx.drawnExtents.widen(a.x, a.y);
    ctx.drawnExtents.widen(b.x, b.y);
  };
  if (outside_window(w, last.x, last.y)) {
    const Point a = transformed(ctx, last);
    const Point b = transformed(ctx, enter);
    widen(a, b);
    if (!ctx.options.listOnly) VECTR2(ctx, mode, b.y, b.x, a.y, a.x);
  }
  if (outside_window(w, next.x, next.y)) {
    const Point a = transformed(ctx, leave);
    const Point b = transformed(ctx, next);
    widen(a, b);
    if (!ctx.options.listOnly) {
      // The pen has to reach the leaving point without drawing across the window.
      write_move(ctx, a);
      VECTR2(ctx, mode, b.y, b.x, a.y, a.x);
    }
  }
}

}  // namespace

void VECTOR(state::RunContext& ctx, std::int32_t mode, std::int32_t newY, std::int32_t newX) {
  const Point last{ctx.plot.lastX, ctx.plot.lastY};
  const Point next{newX, newY};
  // Widened before clipping, so the raw extents include points that the window later removes.
  if (mode == record::code::kDraw) ctx.rawExtents.widen(newX, newY);

  const state::WindowState& w = ctx.window;
  if (!w.active) {
    one_segment(ctx, mode, last, next, false);
  } else {
    const geometry::ClipResult c = geometry::CLIP(last.x, last.y, next.x, next.y, w.xmin, w.ymin, w.xmax, w.ymax);
    const bool entersWindow = outside_window(w, last.x, last.y);
    if (w.inclusive) {
      if (c.inside || c.visible) one_segment(ctx, mode, {c.x1, c.y1}, {c.x2, c.y2}, entersWindow);
    } else if (!c.inside) {
      if (c.visible) {
        two_pieces(ctx, mode, last, {c.x1, c.y1}, {c.x2, c.y2}, next);
      } else {
        one_segment(ctx, mode, last, next, entersWindow);
      }
    }
  }
  // Updated even when nothing was written; otherwise the next movement would start at a stale
  // point.
  ctx.plot.lastX = newX;
  ctx.plot.lastY = newY;
}

void ROTATE(const state::RunContext& ctx, std::int32_t& x, std::int32_t& y) {
  const std::int32_t multiplier = ctx.controller.stepMultiplier;
  if (multiplier != 1) {
    x = core::saturate_steps(static_cast<std::int64_t>(x) * multiplier);
    y = core::saturate_steps(static_cast<std::int64_t>(y) * multiplier);
  }

  // Only a sum of exactly 90 takes the integer path, turning (3, 5) into (5, -3). The sum is not
  // reduced, so 360 goes through the floating-point path.
  const std::int64_t a = static_cast<std::int64_t>(ctx.transform.plotRotation) + ctx.transform.extraRotation;
  if (a == 90) {
    const std::int32_t oldX = x;
    x = y;
    y = negated(oldX);
  } else if (a != 0) {
    float theta = 0.0f;
    double r = 0.0;
    if (y == 0) {
      // The origin has no direction, and no rotation or mirroring would move it.
      if (x == 0) return;
      theta = x > 0 ? kHalfPi : kThreeHalfPi;
      r = std::fabs(static_cast<double>(x));
    } else {
      // theta runs from the positive y axis towards positive x, hence sine for x and cosine for y
      // below. The arctangent gives the first-quadrant angle and the branches move it to the right
      // quadrant: (5, -5) gives pi/4, then 3pi/4, and r is 7.07 cut to 7.
      theta = static_cast<float>(std::atan(std::fabs(static_cast<float>(x) / static_cast<float>(y))));
      if (y < 0 && x >= 0) {
        theta = kPi - theta;
      } else if (y < 0) {
        theta = kPi + theta;
      } else if (x < 0) {
        theta = 2.0f * kPi - theta;
      }
      r = std::trunc(std::fabs(static_cast<double>(y) / std::cos(static_cast<double>(theta))));
    }
    theta = theta + static_cast<float>(a) * kPi / 180.0f;
    y = core::truncate_steps(r * std::cos(static_cast<double>(theta)));
    x = core::truncate_steps(r * std::sin(static_cast<double>(theta)));
  }

  const bool mirrorX = ctx.transform.mirrorX;
  const bool mirrorY = ctx.transform.mirrorY;
  // Mirroring follows rotation. Both flags together exchange the axes, so (3, 5) becomes (5, 3).
  if (mirrorX && mirrorY) {
    std::swap(x, y);
  } else if (mirrorX) {
    y = negated(y);
  } else if (mirrorY) {
    x = negated(x);
  }
}

}  // namespace pipeline
