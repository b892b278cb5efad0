#include "paint/stroke.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The row or column of the pixel a float lies in when `up` is false, or of the first pixel from it
// on when true (floor or ceiling), held to [lo, hi] (NaN gives lo) before it is converted.
inline int index_within(float v, bool up, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  const int i = static_cast<int>(v);  // toward zero; v > lo >= -1 here
  const auto f = static_cast<float>(i);
  return up ? i + (f < v) : i - (f > v);
}

// The coverage (0 to 256) of pixels of one row by a capsule, from the distance of the pixel
// centre to the segment: full up to `r` - 1, nothing from `r` on; and the colour blended over
// them by it. Four pixels at a time, with SSE2 where there is one; the same arithmetic either
// way, so the same bytes.
struct RowPainter {
  float x0, dx, dy, ey, along0, inverse, r;
  Rgb rgb;

  // Pixels `column` to `column` + `n` - 1 (n from 1 to 4) of the row; `room` says whether the
  // picture has four pixels from `column` on (the others are blended with nothing).
  void four(Rgb* line, int column, int n, bool room) const {
#if defined(__SSE2__)
    const __m128i lane = _mm_setr_epi32(0, 1, 2, 3);
    const __m128 ex = _mm_sub_ps(
        _mm_add_ps(_mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(column), lane)), _mm_set1_ps(0.5f)), _mm_set1_ps(x0));
    const __m128 vdx = _mm_set1_ps(dx), vdy = _mm_set1_ps(dy);
    __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(ex, vdx), _mm_set1_ps(along0)), _mm_set1_ps(inverse));
    t = _mm_min_ps(_mm_max_ps(t, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    const __m128 fx = _mm_sub_ps(ex, _mm_mul_ps(t, vdx));
    const __m128 fy = _mm_sub_ps(_mm_set1_ps(ey), _mm_mul_ps(t, vdy));
    const __m128 e2 = _mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy));
    __m128 cover = _mm_sub_ps(_mm_set1_ps(r), _mm_sqrt_ps(e2));
    cover = _mm_min_ps(_mm_max_ps(cover, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i alpha = _mm_cvttps_epi32(_mm_mul_ps(cover, _mm_set1_ps(256.0f)));
    if (n < 4) alpha = _mm_and_si128(alpha, _mm_cmplt_epi32(lane, _mm_set1_epi32(n)));
    if (!room) {
      std::int32_t a[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(a), alpha);
      for (int k = 0; k < n; ++k) line[column + k] = over(line[column + k], rgb, static_cast<std::uint32_t>(a[k]));
      return;
    }
    // Per channel in 16 bits: (colour * alpha + pixel * (256 - alpha)) / 256, as over() does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_packs_epi32(alpha, alpha);  // a0 a1 a2 a3 a0 a1 a2 a3
    const __m128i pairs = _mm_unpacklo_epi16(a16, a16);  // a0 a0 a1 a1 a2 a2 a3 a3
    const __m128i aLo = _mm_unpacklo_epi32(pairs, pairs), aHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + column));
    const auto mixed = [&](__m128i p, __m128i a) {
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(p, _mm_sub_epi16(full, a))), 8);
    };
    const __m128i out = _mm_packus_epi16(mixed(_mm_unpacklo_epi8(pixels, zero), aLo),
                                         mixed(_mm_unpackhi_epi8(pixels, zero), aHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + column), _mm_and_si128(out, _mm_set1_epi32(0xFFFFFF)));
#else
    (void)room;
    for (int k = 0; k < n; ++k) {
      const float ex = static_cast<float>(column + k) + 0.5f - x0;
      const float t = std::min(std::max((ex * dx + along0) * inverse, 0.0f), 1.0f);
      const float fx = ex - t * dx, fy = ey - t * dy;
      const float cover = std::min(std::max(r - std::sqrt(fx * fx + fy * fy), 0.0f), 1.0f);
      line[column + k] = over(line[column + k], rgb, static_cast<std::uint32_t>(cover * 256.0f));
    }
#endif
  }
};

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
  const auto inside = [&](double x, double y) { return x >= -margin && x <= width + margin && y >= -margin && y <= height + margin; };
  if (!(inside(x0, y0) && inside(x1, y1)) && !cut(x0, y0, x1, y1, -margin, width + margin, height + margin))
    return std::nullopt;
  return Stroke{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1),
                static_cast<float>(reach), rgb & 0xFFFFFFu};
}

void draw_stroke(const Pixels& pixels, const Stroke& s, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, pixels.height);
  const float r = s.reach;
  const float dx = s.x1 - s.x0, dy = s.y1 - s.y0;
  const float length2 = dx * dx + dy * dy;
  const float inverse = length2 > 0 ? 1.0f / length2 : 0.0f;
  // Rows whose centres the capsule reaches.
  const int first = index_within(std::min(s.y0, s.y1) - r - 0.5f, true, top, bottom);
  const int last = index_within(std::max(s.y0, s.y1) + r - 0.5f, false, top - 1, bottom - 1);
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
    const int c0 = index_within(lo - 0.5f, true, 0, pixels.width);
    const int c1 = index_within(hi - 0.5f, false, -1, lastColumn);
    Rgb* line = pixels.row(row);
    const RowPainter paint{.x0 = s.x0, .dx = dx, .dy = dy, .ey = ey, .along0 = ey * dy, .inverse = inverse, .r = r,
                           .rgb = s.rgb};
    for (int c = c0; c <= c1; c += 4) paint.four(line, c, std::min(4, c1 - c + 1), c + 4 <= pixels.width);
  }
}

}  // namespace paint
