
/*
 * Cuts a segment to a rectangle by working on 64-bit copies of its ends, each kept with its region
 * codes. Simple cases return before the slope is needed; otherwise an outside end slides along the
 * line to an x edge, is coded again, and then slides to a y edge if still outside. The result
 * takes the moved ends only when both finish inside, so a miss returns the input points.
 */
#include "geometry/iiclip.h"

#include <cmath>
#include <cstdint>

#include "core/rounding.h"

namespace geometry {
namespace {

int region(std::int64_t v, std::int64_t lo, std::int64_t hi) { return v < lo ? -1 : (v > hi ? 1 : 0); }

struct End {
  std::int64_t x, y;
  int cx, cy;
};

}  // namespace

ClippedSegment IICLIP(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t x0,
                      std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  ClippedSegment out{x0, y0, x1, y1, false};
  End e0{x0, y0, region(x0, xmin, xmax), region(y0, ymin, ymax)};
  End e1{x1, y1, region(x1, xmin, xmax), region(y1, ymin, ymax)};
  if (e0.cx * e1.cx == 1 || e0.cy * e1.cy == 1) return out;
  if (e0.cx == 0 && e0.cy == 0 && e1.cx == 0 && e1.cy == 0) {
    out.visible = true;
    return out;
  }
  // Meant for nonzero codes only: 0 would give hi, hence the checks before each call.
  auto edge = [](int code, std::int32_t lo, std::int32_t hi) { return code < 0 ? lo : hi; };
  if (x1 == x0) {
    if (x0 < xmin || x0 > xmax) return out;
    if (e0.cy != 0) out.y0 = edge(e0.cy, ymin, ymax);
    if (e1.cy != 0) out.y1 = edge(e1.cy, ymin, ymax);
    out.visible = true;
    return out;
  }
  if (y1 == y0) {
    if (y0 < ymin || y0 > ymax) return out;
    if (e0.cx != 0) out.x0 = edge(e0.cx, xmin, xmax);
    if (e1.cx != 0) out.x1 = edge(e1.cx, xmin, xmax);
    out.visible = true;
    return out;
  }
  // The slope is held in single precision; products use it as it is held.
  const float m = static_cast<float>(static_cast<std::int64_t>(y1) - y0) /
                  static_cast<float>(static_cast<std::int64_t>(x1) - x0);
  const double md = m;
  const std::int64_t b = y0 - core::nearest_symmetric_wide(x0 * md);
  auto recode = [&](End& e) {
    e.cx = region(e.x, xmin, xmax);
    e.cy = region(e.y, ymin, ymax);
  };
  if (e0.cx != 0) {
    const std::int32_t ex = edge(e0.cx, xmin, xmax);
    e0.x = ex;
    e0.y = core::nearest_symmetric_wide(ex * md) + b;
    recode(e0);
  }
  // Tests the code left by the x move. With bounds 0 to 10, (-2, -10)-(8, 10) has slope 2 and b =
  // -6: the first end goes to (0, -6), then to (3, 0).
  if (e0.cy != 0) {
    const std::int32_t ey = edge(e0.cy, ymin, ymax);
    e0.y = ey;
    e0.x = core::nearest_symmetric_wide(static_cast<double>(ey - b) / md);
    recode(e0);
  }
  if (e1.cx != 0) {
    const std::int32_t ex = edge(e1.cx, xmin, xmax);
    e1.x = ex;
    // Here b is added before rounding, for the first end after it; keep both orders, as results
    // may depend on them.
    e1.y = core::nearest_symmetric_wide(ex * md + static_cast<double>(b));
    recode(e1);
  }
  if (e1.cy != 0) {
    const std::int32_t ey = edge(e1.cy, ymin, ymax);
    e1.y = ey;
    e1.x = core::nearest_symmetric_wide(static_cast<double>(ey - b) / md);
    recode(e1);
  }
  out.visible = e0.cx == 0 && e0.cy == 0 && e1.cx == 0 && e1.cy == 0;
  if (out.visible) {
    // Zero codes put the values within the 32-bit bounds, so narrowing loses nothing.
    out.x0 = static_cast<std::int32_t>(e0.x);
    out.y0 = static_cast<std::int32_t>(e0.y);
    out.x1 = static_cast<std::int32_t>(e1.x);
    out.y1 = static_cast<std::int32_t>(e1.y);
  }
  return out;
}

}  // namespace geometry
