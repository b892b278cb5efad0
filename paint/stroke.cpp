#include "paint/stroke.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace paint {
namespace {

// Cuts the segment to the square from `lo` to `hi` (Liang-Barsky); false when nothing of it is
// inside. A cut end lies on the side it was cut at exactly, so a horizontal or vertical line
// stays exact however far its ends were; all that is kept lies within the square.
bool cut(double& x0, double& y0, double& x1, double& y1, double lo, double hiX, double hiY) {
  // Halved, the difference of the largest doubles is still a double.
  const bool huge = std::max({std::abs(x0), std::abs(y0), std::abs(x1), std::abs(y1)}) > 1e300;
  const double k = huge ? 0.5 : 1.0;
  const double ax = x0 * k, ay = y0 * k, bx = x1 * k, by = y1 * k;
  const double dx = bx - ax, dy = by - ay;
  const double side[4] = {lo * k, hiX * k, lo * k, hiY * k};
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - side[0], side[1] - ax, ay - side[2], side[3] - ay};
  double t0 = 0, t1 = 1;
  int at0 = -1, at1 = -1;  // the side each end was cut at
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0 && r > t0) {
      t0 = r;
      at0 = i;
    } else if (p[i] > 0 && r < t1) {
      t1 = r;
      at1 = i;
    }
    if (t0 > t1) return false;
  }
  const auto end = [&](double t, int at, double& x, double& y) {
    if (at < 0) return;  // not cut: as it was
    x = at == 0 || at == 1 ? side[at] : ax + t * dx;
    y = at == 2 || at == 3 ? side[at] : ay + t * dy;
    x = std::clamp(x, side[0], side[1]) / k;
    y = std::clamp(y, side[2], side[3]) / k;
  };
  double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
  end(t0, at0, cx0, cy0);
  end(t1, at1, cx1, cy1);
  x0 = cx0;
  y0 = cy0;
  x1 = cx1;
  y1 = cy1;
  return true;
}

// A row or column number from a float, held to [lo, hi] (NaN gives lo) before it is converted.
inline int index_within(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int>(v);
}

}  // namespace

std::optional<Stroke> make_stroke(double x0, double y0, double x1, double y1, double lineWidth, Rgb rgb,
                                  int width, int height) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return std::nullopt;
  if (width <= 0 || height <= 0) return std::nullopt;
  const double half = std::clamp(std::isnan(lineWidth) ? 0.0 : lineWidth, 1.0, kWidestStroke) / 2;
  const double reach = half + 0.5;
  // A point further out than this from the picture is further than `reach` from every pixel
  // centre, so the part of the segment beyond it changes nothing.
  const double margin = reach + 1;
  if (!cut(x0, y0, x1, y1, -margin, width + margin, height + margin)) return std::nullopt;
  return Stroke{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                static_cast<float>(reach), rgb & 0xFFFFFFu};
}

void draw_stroke(const Pixels& pixels, const Stroke& s, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, pixels.height);
  const float r = s.reach, r2 = r * r;
  const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const float length2 = dx * dx + dy * dy;
  const float inverse = length2 > 0 ? 1.0f / length2 : 0.0f;
  // Rows whose centres the capsule reaches.
  const int first = index_within(std::ceil(std::min(s.y0, s.y1) - r - 0.5f), top, bottom);
  const int last = index_within(std::floor(std::max(s.y0, s.y1) + r - 0.5f), top - 1, bottom - 1);
  if (first > last) return;
  const float boxLo = std::min(s.x0, s.x1) - r, boxHi = std::max(s.x0, s.x1) + r;
  // Across a row, the capsule lies within the strip of the line widened by `r`: `across`
  // either side of where the line crosses the row (when that is narrower than the box).
  const float across = std::abs(dy) * (boxHi - boxLo) > r * std::sqrt(length2) * 2
                           ? r * std::sqrt(length2) / std::abs(dy)
                           : -1.0f;
  const float perRow = across >= 0 ? dx / dy : 0.0f;
  const int lastColumn = pixels.width - 1;
  for (int row = first; row <= last; ++row) {
    const float ey = static_cast<float>(row) + 0.5f - s.y0;
    float lo = boxLo, hi = boxHi;
    if (across >= 0) {
      const float x = s.x0 + ey * perRow;
      lo = std::max(lo, x - across);
      hi = std::min(hi, x + across);
    }
    const int c0 = index_within(std::ceil(lo - 0.5f), 0, pixels.width);
    const int c1 = index_within(std::floor(hi - 0.5f), -1, lastColumn);
    Rgb* line = pixels.row(row);
    const float along0 = ey * dy;
    for (int c = c0; c <= c1; ++c) {
      const float ex = static_cast<float>(c) + 0.5f - s.x0;
      const float t = std::clamp((ex * dx + along0) * inverse, 0.0f, 1.0f);
      const float fx = ex - t * dx, fy = ey - t * dy;
      const float e2 = fx * fx + fy * fy;
      if (e2 >= r2) continue;
      const float cover = r - std::sqrt(e2);
      blend(line[c], s.rgb, cover >= 1.0f ? 256u : static_cast<std::uint32_t>(cover * 256.0f));
    }
  }
}

}  // namespace paint
