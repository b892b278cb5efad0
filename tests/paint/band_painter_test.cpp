// Drawing on several threads: the same bytes on 1, 2 and 7 threads as one stroke after
// another, over more chunks than are held at once, and drawing that goes on after finish().
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "paint/band_painter.h"

namespace {

// Draws a list of strokes through the threaded painter and through plain make_stroke and
// draw_stroke calls, and compares the pixels. walk() makes the strokes from a fixed seed, so each
// run sees the same list, and painted() replays them on a fresh canvas with the asked number of
// threads. The canvases are read only after finish(), once the strokes handed over have been
// drawn. The other tests set a polyline against its single lines and check how the thread count is
// limited.
struct Line {
  double x0, y0, x1, y1, width;
  paint::Rgb rgb;
};

// A random walk with pen changes, some of it off the picture.
std::vector<Line> walk(std::size_t n) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> step(-9, 9);
  std::vector<Line> lines;
  double x = 150, y = 100, width = 1;
  paint::Rgb rgb = 0;
  const paint::Rgb pens[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x00FFFF, 0x808080};
  for (std::size_t i = 0; i < n; ++i) {
    // The pen changes every 5000 lines, with widths cycling through 0.5, 2.8, 5.1 and 7.4 and
    // colours through six. At i = 25000 the quotient is 5, giving width 2.8 (5 % 4 = 1) and
    // 0x808080 (5 % 6 = 5).
    if (i % 5000 == 0) {
      width = 0.5 + static_cast<double>(i / 5000 % 4) * 2.3;
      rgb = pens[i / 5000 % 6];
    }
    const double nx = std::clamp(x + step(random), -20.0, 320.0), ny = std::clamp(y + step(random), -20.0, 220.0);
    lines.push_back({x, y, nx, ny, width, rgb});
    x = nx;
    y = ny;
  }
  return lines;
}

std::vector<paint::Rgb> painted(const std::vector<Line>& lines, int threads, bool finishHalfway = false) {
  paint::Canvas canvas(300, 200, 0x1E1E1E);
  {
    paint::BandPainter painter(canvas.pixels(), threads);
    EXPECT_EQ(painter.threads(), threads);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Line& l = lines[i];
      painter.pen(l.width, l.rgb);
      painter.line(l.x0, l.y0, l.x1, l.y1);
      // The loop goes on with the same painter after this, so finish() must leave it ready for
      // more strokes.
      if (finishHalfway && i == lines.size() / 2) painter.finish();
    }
    painter.finish();
  }
  // The pixels are copied out because the canvas ends with this function.
  return {canvas.view().data, canvas.view().data + 300 * 200};
}

TEST(BandPainter, AnyNumberOfThreadsGivesTheBytesOfOneStrokeAfterAnother) {
  // More strokes than the chunks held at once, so the producer waits for the threads.
  const auto lines = walk(paint::kChunkStrokes * (paint::kChunksHeld + 3) + 17);
  paint::Canvas direct(300, 200, 0x1E1E1E);
  for (const Line& l : lines)
    if (const auto s = paint::make_stroke(l.x0, l.y0, l.x1, l.y1, l.width, l.rgb, 300, 200))
      paint::draw_stroke(direct.pixels(), *s, 0, 200);
  const std::vector<paint::Rgb> expected(direct.view().data, direct.view().data + 300 * 200);
  for (const int threads : {1, 2, 7}) EXPECT_TRUE(painted(lines, threads) == expected) << threads << " threads";
  EXPECT_TRUE(painted(lines, 7, true) == expected) << "finished halfway";
}

TEST(BandPainter, APolylineIsItsLines) {
  paint::Canvas lines(80, 80), polyline(80, 80);
  paint::BandPainter a(lines.pixels(), 2), b(polyline.pixels(), 2);
  const double points[][2] = {{5, 5}, {70, 12.5}, {40.2, 75.3}, {6, 40}};
  a.pen(2.5, 0x0000FF);
  b.pen(2.5, 0x0000FF);
  b.move_to(points[0][0], points[0][1]);
  for (int i = 1; i < 4; ++i) {
    a.line(points[i - 1][0], points[i - 1][1], points[i][0], points[i][1]);
    b.line_to(points[i][0], points[i][1]);
  }
  a.finish();
  b.finish();
  EXPECT_TRUE(std::vector(lines.view().data, lines.view().data + 6400) ==
              std::vector(polyline.view().data, polyline.view().data + 6400));
  // Two blank canvases would be equal too, so a pixel beside the corner at (70, 12.5) must have
  // ink.
  EXPECT_NE(lines.at(70, 12), paint::kWhite);
}

TEST(BandPainter, ThreadsAreAtMostTheStripesOfThePicture) {
  paint::Canvas canvas(10, 2 * paint::kStripeRows);
  paint::BandPainter painter(canvas.pixels(), 8);
  EXPECT_EQ(painter.threads(), 2);
  EXPECT_GE(paint::all_cores(), 1);
}

}  // namespace
