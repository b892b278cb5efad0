// Single strokes on small pictures: the ink of straight lines against their area, crisp
// one-pixel lines on pixel centres, round caps, hairlines, clipping of what lies off the
// picture or is not a number, and the same pixels however the rows are cut into bands.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "paint/stroke.h"

namespace {

using paint::Canvas;

// The ink of black on white: 1 a fully black pixel.
double ink(const Canvas& c) {
  double sum = 0;
  for (int r = 0; r < c.height(); ++r)
    for (int x = 0; x < c.width(); ++x) sum += (255 - (c.at(x, r) & 0xFF)) / 255.0;
  return sum;
}

void draw(Canvas& c, double x0, double y0, double x1, double y1, double width, paint::Rgb rgb = 0) {
  if (const auto s = paint::make_stroke(x0, y0, x1, y1, width, rgb, c.width(), c.height()))
    paint::draw_stroke(c.pixels(), *s, 0, c.height());
}

TEST(Stroke, InkIsTheAreaOfTheCapsule) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1, width;
    double tolerance;  // of the area
  };
  // A one-pixel diagonal samples its ramp at 0 and 0.7 pixels from the line: 12 % more ink.
  const Case cases[] = {
      {"horizontal", 10.3, 20.7, 70.1, 20.7, 1, 0.04}, {"vertical", 30.5, 5.2, 30.5, 90.6, 1, 0.04},
      {"diagonal", 10, 10, 80, 80, 1, 0.13},           {"steep", 40.2, 5.1, 55.7, 92.3, 2.5, 0.04},
      {"shallow", 4.4, 50.5, 95.5, 61.2, 3, 0.04},     {"wide diagonal", 20, 80, 80, 20, 9, 0.04},
      {"a dot", 50.2, 50.7, 50.2, 50.7, 6, 0.04},
  };
  for (const Case& c : cases) {
    Canvas canvas(100, 100);
    draw(canvas, c.x0, c.y0, c.x1, c.y1, c.width);
    const double r = c.width / 2, length = std::hypot(c.x1 - c.x0, c.y1 - c.y0);
    const double area = 2 * r * length + std::numbers::pi * r * r;
    EXPECT_NEAR(ink(canvas), area, c.tolerance * area + 0.5) << c.name;
  }
}

TEST(Stroke, OnePixelLinesOnPixelCentresAreCrisp) {
  // Horizontal and vertical: the pixels between the end points and the end points' own pixels
  // are black, every other pixel stays white.
  for (const bool vertical : {false, true}) {
    Canvas canvas(30, 30);
    if (vertical) draw(canvas, 12.5, 5.5, 12.5, 20.5, 1);
    else draw(canvas, 5.5, 12.5, 20.5, 12.5, 1);
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 30; ++c) {
        const int along = vertical ? r : c, across = vertical ? c : r;
        const bool on = across == 12 && along >= 5 && along <= 20;
        EXPECT_EQ(canvas.at(c, r), on ? 0x000000u : 0xFFFFFFu) << "vertical " << vertical << " at " << c << "," << r;
      }
  }
}

TEST(Stroke, EndsAreRoundAndJoinsHaveNoGap) {
  Canvas canvas(60, 60);
  draw(canvas, 20.5, 30.5, 40.5, 30.5, 10);
  EXPECT_EQ(canvas.at(44, 30), 0x000000u);  // 4 pixels beyond the end on the line: inside the cap
  EXPECT_EQ(canvas.at(45, 34), 0xFFFFFFu);  // the corner of a square end: outside the round one
  EXPECT_EQ(canvas.at(15, 26), 0xFFFFFFu);
  EXPECT_EQ(canvas.at(17, 30), 0x000000u);
  // A right-angled corner of two strokes is filled round outside it.
  Canvas corner(60, 60);
  draw(corner, 10.5, 30.5, 30.5, 30.5, 8);
  draw(corner, 30.5, 30.5, 30.5, 10.5, 8);
  EXPECT_EQ(corner.at(32, 32), 0x000000u);  // 2.8 from the corner point: within 4
  EXPECT_EQ(corner.at(34, 34), 0xFFFFFFu);  // 5.7 from it: beyond 4.5
}

TEST(Stroke, HairlinesDrawOnePixelWide) {
  for (const double width : {0.0, 0.3, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    Canvas thin(40, 40), one(40, 40);
    draw(thin, 3.2, 7.9, 35.6, 30.1, width);
    draw(one, 3.2, 7.9, 35.6, 30.1, 1);
    EXPECT_EQ(std::vector(thin.view().data, thin.view().data + 1600), std::vector(one.view().data, one.view().data + 1600))
        << width;
  }
}

TEST(Stroke, WhatIsOffThePictureOrNotANumberIsCutOrLeftOut) {
  constexpr double kInf = std::numeric_limits<double>::infinity(), kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double x0, y0, x1, y1, width;
    bool drawn;
  };
  const Case cases[] = {
      {"left of the picture", -50, 5, -3, 30, 2, false},
      {"below the picture", 5, 45, 30, 400, 1, false},
      {"beyond its reach", -10, -10, -10, 50, 15, false},
      {"within its reach", -5, 20, -5, 30, 15, true},
      {"infinite", 0, 0, kInf, 10, 1, false},
      {"not a number", kNaN, 10, 20, 10, 1, false},
      {"huge across", -1e300, 10.5, 1e300, 10.5, 1, true},
      {"huge diagonal", -1e18, -1e18, 1e18, 1e18, 3, true},
      {"huge width", 20, 20, 21, 21, 1e30, true},
      {"largest doubles", -1.7e308, 1.7e308, 1.7e308, -1.7e308, 1, true},
  };
  for (const Case& c : cases) {
    Canvas canvas(40, 40);
    const auto s = paint::make_stroke(c.x0, c.y0, c.x1, c.y1, c.width, 0, 40, 40);
    EXPECT_EQ(s.has_value(), c.drawn) << c.name;
    if (!s) continue;
    // What is kept lies within the picture and the stroke's reach.
    const float m = s->reach + 1.0f;
    for (const float v : {s->x0, s->y0, s->x1, s->y1}) EXPECT_TRUE(v >= -m && v <= 40 + m) << c.name;
    paint::draw_stroke(canvas.pixels(), *s, 0, 40);
    EXPECT_GT(ink(canvas), 0) << c.name;
  }
  // Huge horizontal and vertical lines are rows and columns alone, across the whole picture; so
  // is a slanted line whose ends are far (a viewer zoomed a million times).
  const double lines[][4] = {{-1e300, 10.5, 1e300, 10.5}, {1.7e308, 10.5, -1.7e308, 10.5}, {-1e9, 10.5 - 1e-7, 1e9, 10.5 + 1e-7}};
  for (const auto& l : lines) {
    Canvas across(40, 40), down(40, 40);
    draw(across, l[0], l[1], l[2], l[3], 1);
    draw(down, l[1], l[0], l[3], l[2], 1);
    EXPECT_NEAR(ink(across), 40, 0.01) << l[0];
    EXPECT_NEAR(ink(down), 40, 0.01) << l[0];
    for (int c = 0; c < 40; ++c) {
      EXPECT_EQ(across.at(c, 10), 0x000000u) << c;
      EXPECT_EQ(down.at(10, c), 0x000000u) << c;
    }
  }
  // A stroke that covers everything fills the picture with its colour.
  Canvas wide(40, 40);
  draw(wide, 20, 20, 21, 21, 1e30, 0x123456);
  EXPECT_EQ(wide.at(0, 0), 0x123456u);
  EXPECT_EQ(wide.at(39, 39), 0x123456u);
}

TEST(Stroke, BandsOfRowsGiveThePixelsOfTheWholePicture) {
  Canvas whole(64, 64), banded(64, 64);
  const double lines[][5] = {{3.3, 60.1, 61.2, 2.4, 5}, {10, 10, 50, 12, 1}, {32, 0, 33, 64, 2.2}, {5, 30, 60, 31, 7}};
  const paint::Rgb colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  for (int i = 0; i < 4; ++i) {
    const auto* l = lines[i];
    const auto s = paint::make_stroke(l[0], l[1], l[2], l[3], l[4], colours[i], 64, 64);
    ASSERT_TRUE(s);
    paint::draw_stroke(whole.pixels(), *s, 0, 64);
    for (const int top : {0, 7, 20, 21, 50}) {
      const int bottom = top == 0 ? 7 : top == 7 ? 20 : top == 20 ? 21 : top == 21 ? 50 : 64;
      paint::draw_stroke(banded.pixels(), *s, top, bottom);
    }
  }
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) ASSERT_EQ(whole.at(c, r), banded.at(c, r)) << c << "," << r;
}

}  // namespace
