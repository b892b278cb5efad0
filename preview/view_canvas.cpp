/*
 * Draws into a picture of 0xRRGGBB pixels stored row by row from the top left. A line is cut to
 * the surroundings of the picture, then each pixel near it is mixed in by its distance from the
 * segment. Rectangles, text and frames go through blend, which drops pixels outside the picture;
 * line writes to the pixels directly and depends on its own loop limits instead. Drawing keeps no
 * state besides the pixels, so lines limited to separate row bands do not disturb each other.
 */
#include "preview/view_canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/graphics_framebuffer.h"

namespace preview {
namespace {

// Cuts the line to the rectangle (Liang-Barsky); false when nothing of it is inside.
bool cut(double& x0, double& y0, double& x1, double& y1, double loX, double hiX, double loY, double hiY) {
  // t0 to t1 is the part of the line still inside, as fractions of its length. For x from -10 to
  // 30 in a range of 0 to 20, the left edge gives t0 = 10/40 and the right edge t1 = 30/40, so x
  // ends up running from 0 to 20.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: wholly outside or not limited by it. A line of no length passes all
    // four tests this way if its point is inside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // The new start is held back because x1 and y1 are still computed from the old one.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

// `rgb` over the pixel with coverage `alpha` (0 to 256).
void mix(std::uint32_t& d, std::uint32_t rgb, int alpha) {
  if (alpha >= 256) {
    d = rgb;
    return;
  }
  const auto a = static_cast<std::uint32_t>(alpha);
  // Red and blue share one multiplication. The weights add up to 256, so a channel reaches at most
  // 255 * 256 = 65280, which fits its 16 bits and never carries from blue into red; the masks then
  // remove the fractions.
  const std::uint32_t rb = ((rgb & 0xFF00FFu) * a + (d & 0xFF00FFu) * (256 - a)) >> 8;
  const std::uint32_t g = ((rgb & 0x00FF00u) * a + (d & 0x00FF00u) * (256 - a)) >> 8;
  d = (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

}  // namespace

void Canvas::resize(int width, int height) {
  picture_.width = std::max(0, width);
  picture_.height = std::max(0, height);
  // Also wipes the picture to 0 when the size stays the same.
  picture_.pixels.assign(static_cast<std::size_t>(picture_.width) * static_cast<std::size_t>(picture_.height), 0);
}

std::uint32_t Canvas::pixel(int column, int row) const {
  if (column < 0 || row < 0 || column >= width() || row >= height()) return 0;
  return picture_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width()) +
                         static_cast<std::size_t>(column)];
}

void Canvas::clear(std::uint32_t rgb) { std::fill(picture_.pixels.begin(), picture_.pixels.end(), rgb); }

void Canvas::blend(int column, int row, std::uint32_t rgb, int alpha) {
  if (column < 0 || row < 0 || column >= width() || row >= height() || alpha <= 0) return;
  mix(picture_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width()) +
                      static_cast<std::size_t>(column)],
      rgb, alpha);
}

void Canvas::line(double x0, double y0, double x1, double y1, double halfWidth, std::uint32_t rgb, int top,
                  int bottom) {
  // top is settled first, as it is the lower limit for bottom; a band given upside down becomes
  // empty.
  top = std::clamp(top, 0, height());
  bottom = bottom < 0 ? height() : std::clamp(bottom, top, height());
  const double r = std::max(0.5, halfWidth);
  const double reach = r + 0.5;  // coverage falls from 1 to 0 between r - 0.5 and r + 0.5
  const double reach2 = reach * reach;
  // Has to come before the cut: a coordinate that is not finite would reach the conversions to int
  // below, which are undefined for it.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  // The margin is one pixel more than the reach, so the round end at a cut point stays out of
  // sight. It also keeps the coordinates small enough for int.
  if (!cut(x0, y0, x1, y1, -reach - 1, width() + reach + 1, top - reach - 1, bottom + reach + 1)) return;
  const double dx = x1 - x0, dy = y1 - y0;
  const double length2 = dx * dx + dy * dy;
  // With 0 for a line of no length, every pixel is measured from the one point and a round dot
  // results.
  const double inverse = length2 > 0 ? 1.0 / length2 : 0.0;
  const auto stride = static_cast<std::ptrdiff_t>(width());
  std::uint32_t* const pixels = picture_.pixels.data();
  // The coverage of the pixel whose centre is (px, py) from the first end point.
  auto cover = [&](std::uint32_t& d, double px, double py) {
    // The nearest point of the segment as a fraction of its length; the clamp is what makes the
    // ends round.
    const double t = std::clamp((px * dx + py * dy) * inverse, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    const double e2 = ex * ex + ey * ey;
    if (e2 >= reach2) return;
    // With r = 2 the reach is 2.5: a pixel 1.5 away is covered fully, one 2.0 away by half (128 of
    // 256), one 2.5 away not at all.
    const double c = reach - std::sqrt(e2);
    mix(d, rgb, c >= 1.0 ? 256 : static_cast<int>(c * 256.0));
  };
  const bool steep = std::abs(dy) > std::abs(dx);
  // Along the longer axis, one pixel at a time; across it, the pixels whose centres are
  // within reach of the line (the strip is wider by 1 / cos of the slope).
  const double a0 = steep ? y0 : x0, a1 = steep ? y1 : x1, b0 = steep ? x0 : y0;
  const double da = steep ? dy : dx, db = steep ? dx : dy;
  // a runs along the longer axis, so the slope is between -1 and 1, and da is 0 only for a line of
  // no length.
  const double slope = da != 0 ? db / da : 0.0;
  const double half = reach * std::sqrt(1 + slope * slope);
  const int startA = steep ? top : 0, limitA = steep ? bottom : width();
  const int startB = steep ? 0 : top, limitB = steep ? width() : bottom;
  const double lo = std::min(a0, a1), hi = std::max(a0, a1);
  // Pixel a has its centre at a + 0.5. With lo = 10 and reach = 1 the first is ceil(8.5) = 9,
  // whose centre 9.5 is within reach.
  const int first = std::max(startA, static_cast<int>(std::ceil(lo - reach - 0.5)));
  const int last = std::min(limitA - 1, static_cast<int>(std::floor(hi + reach - 0.5)));
  for (int a = first; a <= last; ++a) {
    // Beyond the ends the strip stays centred on the end point, to take in the round cap.
    const double b = b0 + (std::clamp(a + 0.5, lo, hi) - a0) * slope;
    const int from = std::max(startB, static_cast<int>(std::ceil(b - half - 0.5)));
    const int to = std::min(limitB - 1, static_cast<int>(std::floor(b + half - 0.5)));
    if (steep) {
      std::uint32_t* row = pixels + a * stride;
      for (int k = from; k <= to; ++k) cover(row[k], k + 0.5 - x0, a + 0.5 - y0);
    } else {
      for (int k = from; k <= to; ++k) cover(pixels[k * stride + a], a + 0.5 - x0, k + 0.5 - y0);
    }
  }
}

void Canvas::fill(int column, int row, int w, int h, std::uint32_t rgb, int alpha) {
  const int c0 = std::max(0, column), r0 = std::max(0, row);
  const int c1 = std::min(width(), column + w), r1 = std::min(height(), row + h);
  for (int y = r0; y < r1; ++y)
    for (int x = c0; x < c1; ++x) blend(x, y, rgb, alpha);
}

void Canvas::text(int column, int row, std::string_view text, std::uint32_t rgb) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = column + static_cast<int>(i) * platform::kCharWidth;
    if (left >= width()) break;
    const auto bits = platform::glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < platform::kCharHeight; ++r)
      for (int c = 0; c < platform::kCharWidth; ++c)
        if ((bits[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0) blend(left + c, row + r, rgb, 256);
  }
}

void Canvas::frame(int c0, int r0, int c1, int r1, std::uint32_t rgb, bool dashed) {
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  auto dot = [&](int x, int y, int i) {
    // Four pixels on, four off, counted from the frame's own corner, so the dashes do not shift
    // when part of the frame is outside the picture.
    if (!dashed || (i / 4) % 2 == 0) blend(x, y, rgb, 256);
  };
  for (int x = std::max(c0, 0); x <= std::min(c1, width()); ++x) {
    dot(x, r0, x - c0);
    dot(x, r1, x - c0);
  }
  for (int y = std::max(r0, 0); y <= std::min(r1, height()); ++y) {
    dot(c0, y, y - r0);
    dot(c1, y, y - r0);
  }
}

bool write_png(const std::filesystem::path& file, const Canvas& canvas) {
  const auto png = platform::encode_png(canvas.picture());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace preview
