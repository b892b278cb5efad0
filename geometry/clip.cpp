/*
 * Cuts a segment to a rectangle by coding each end against the edges and moving outside ends along
 * y = m*x + b. Segments beyond one edge, contained, vertical or horizontal return early, so the
 * slope below is finite and nonzero. Each end then moves to an x edge before a y edge, with its
 * codes refreshed after each move.
 */
#include "geometry/clip.h"

#include "core/rounding.h"

namespace geometry {

namespace {

struct Codes {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool zero() const { return x == 0 && y == 0; }
};

}  // namespace

ClipResult CLIP(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t xmin,
                std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
  ClipResult r{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2};
  // MODE takes the high bound before the low one.
  auto codes = [&](std::int32_t x, std::int32_t y) { return Codes{MODE(xmax, xmin, x), MODE(ymax, ymin, y)}; };
  Codes c1 = codes(x1, y1);
  Codes c2 = codes(x2, y2);

  // Codes are -1, 0 or 1, so the product is 1 only when both are equal and nonzero.
  if (c1.x * c2.x == 1 || c1.y * c2.y == 1) {
    r.outside = true;
    return r;
  }
  if (c1.zero() && c2.zero()) {
    // visible stays false here; inside alone reports this case.
    r.inside = true;
    return r;
  }

  auto clamp_to = [](std::int32_t code, std::int32_t low, std::int32_t high, std::int32_t v) {
    return code < 0 ? low : (code > 0 ? high : v);
  };
  if (x2 == x1) {
    if (x1 < xmin || x1 > xmax) return r;
    r.y1 = clamp_to(c1.y, ymin, ymax, y1);
    r.y2 = clamp_to(c2.y, ymin, ymax, y2);
    r.visible = true;
    return r;
  }
  if (y2 == y1) {
    if (y1 < ymin || y1 > ymax) return r;
    r.x1 = clamp_to(c1.x, xmin, xmax, x1);
    r.x2 = clamp_to(c2.x, xmin, xmax, x2);
    r.visible = true;
    return r;
  }

  // Slope in single precision; the differences are taken in 64 bits so that they cannot wrap.
  const float m = static_cast<float>(static_cast<std::int64_t>(y2) - y1) /
                  static_cast<float>(static_cast<std::int64_t>(x2) - x1);
  const std::int64_t b = static_cast<std::int64_t>(y1) - core::nearest_wide(static_cast<float>(x1) * m);
  // A float cannot hold every integer above 2^24: 16777217 becomes 16777216 here, while y1_at adds
  // b in 64 bits.
  const auto fb = static_cast<float>(b);
  auto x_at = [&](std::int32_t y) {
    return core::nearest_steps(static_cast<float>(static_cast<std::int64_t>(y) - b) / m);
  };

  // Point 1: the intercept is added after rounding.
  auto y1_at = [&](std::int32_t x) { return core::saturate_steps(core::nearest_wide(static_cast<float>(x) * m) + b); };
  if (c1.x == -1) {
    r.x1 = xmin;
    r.y1 = y1_at(xmin);
    c1 = codes(r.x1, r.y1);
  }
  if (c1.x == 1) {
    r.x1 = xmax;
    r.y1 = y1_at(xmax);
    c1 = codes(r.x1, r.y1);
  }
  if (c1.y == -1) {
    r.x1 = x_at(ymin);
    r.y1 = ymin;
    c1 = codes(r.x1, r.y1);
  }
  if (c1.y == 1) {
    r.x1 = x_at(ymax);
    r.y1 = ymax;
    c1 = codes(r.x1, r.y1);
  }

  // Point 2: the intercept is added before rounding.
  auto y2_at = [&](std::int32_t x) { return core::nearest_steps(static_cast<float>(x) * m + fb); };
  if (c2.x == -1) {
    r.x2 = xmin;
    r.y2 = y2_at(xmin);
    c2 = codes(r.x2, r.y2);
  }
  if (c2.x == 1) {
    r.x2 = xmax;
    r.y2 = y2_at(xmax);
    c2 = codes(r.x2, r.y2);
  }
  if (c2.y == -1) {
    r.x2 = x_at(ymin);
    r.y2 = ymin;
    c2 = codes(r.x2, r.y2);
  }
  if (c2.y == 1) {
    r.x2 = x_at(ymax);
    r.y2 = ymax;
    c2 = codes(r.x2, r.y2);
  }

  // A y move can push x out again, which means a miss: with bounds 0 to 10, (-4, 8)-(4, 16) has b
  // = 12, so point 1 goes to (0, 12), then (-2, 10). The returned points are then partly moved.
  r.visible = c1.zero() && c2.zero();
  return r;
}

}  // namespace geometry
