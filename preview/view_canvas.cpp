/*
 * Pixel work for the viewer's picture, a row-by-row array of 32-bit colours. Rectangles, text and
 * outlines all end in blend(), which drops pixels outside the picture, so callers may pass
 * coordinates beyond the edges. Lines go to paint's strokes instead, limited to a range of rows,
 * and clear() writes the array directly. write_png() encodes the finished picture and reports
 * whether the file was written.
 */
#include "preview/view_canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "paint/png.h"
#include "paint/stroke.h"
#include "platform/graphics_framebuffer.h"

namespace preview {

// Negative sizes become 0, which leaves an empty picture. The old contents are not kept: every
// pixel starts at 0 again.
void Canvas::resize(int width, int height) {
  picture_.width = std::max(0, width);
  picture_.height = std::max(0, height);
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
  paint::blend(picture_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width()) +
                               static_cast<std::size_t>(column)],
               rgb, static_cast<std::uint32_t>(alpha));
}

void Canvas::line(double x0, double y0, double x1, double y1, double halfWidth, std::uint32_t rgb, int top,
                  int bottom) {
  // A negative `bottom` stands for the full height. make_stroke takes the whole width, hence twice
  // halfWidth, and may give no stroke, in which case nothing is drawn.
  if (const auto s = paint::make_stroke(x0, y0, x1, y1, 2 * halfWidth, rgb, width(), height()))
    paint::draw_stroke(pixels(), *s, top, bottom < 0 ? height() : bottom);
}

void Canvas::fill(int column, int row, int w, int h, std::uint32_t rgb, int alpha) {
  // Clipped before the loops, so a rectangle mostly outside costs little: column -5 with w 10
  // fills columns 0 to 4.
  const int c0 = std::max(0, column), r0 = std::max(0, row);
  const int c1 = std::min(width(), column + w), r1 = std::min(height(), row + h);
  for (int y = r0; y < r1; ++y)
    for (int x = c0; x < c1; ++x) blend(x, y, rgb, alpha);
}

void Canvas::text(int column, int row, std::string_view text, std::uint32_t rgb) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = column + static_cast<int>(i) * platform::kCharWidth;
    if (left >= width()) break;
    // The cast keeps character codes above 127 from turning negative. In each glyph row the
    // highest bit is the leftmost pixel.
    const auto bits = platform::glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < platform::kCharHeight; ++r)
      for (int c = 0; c < platform::kCharWidth; ++c)
        if ((bits[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0) blend(left + c, row + r, rgb, 256);
  }
}

// Both corners belong to the outline and may come in either order. Dashes are four pixels on and
// four off, counted from the frame's own corner, so the pattern stays put when part of the frame
// lies outside the picture.
void Canvas::frame(int c0, int r0, int c1, int r1, std::uint32_t rgb, bool dashed) {
  if (c0 > c1) std::swap(c0, c1);
  if (r0 > r1) std::swap(r0, r1);
  auto dot = [&](int x, int y, int i) {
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
  // Coded first and written at once: a window's picture is small, and a reader that waits for
  // the file seldom finds half of it.
  const auto png = paint::png_bytes(canvas.view(), {.texts = {{"Software", "TAVO"}}});
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closed before the test, because a failed write of the buffered rest shows up only here.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace preview
