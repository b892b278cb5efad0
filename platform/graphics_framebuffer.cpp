// The pixels of the graphics screen: palette, clipped pixels, lines (cut to the screen first
// when their ends lie far away), text in 8 x 16 cells and the plot in screen units.
#include "platform/graphics_framebuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

// Keeps one palette index per pixel and looks colours up only in rgb(), so a palette change
// recolours what is already drawn. Lines and text end in set_pixel, which clips and clamps; the
// unit plot rounds its points to pixels and ends in line. Drawing sets dirty_, which then stays
// set until mark_shown. The drawing colour and the pen carry over from call to call, so set_colour
// and unit_move have to come before the drawing that depends on them.
constexpr int kLastColumn = kScreenWidth - 1;
constexpr int kLastRow = kScreenHeight - 1;

// The palette a 16-colour mode starts with (6-bit levels).
constexpr std::array<std::array<int, 3>, 16> kDefaultPalette{{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21},
    {63, 63, 63},
}};

bool on_screen(int column, int row) {
  return column >= 0 && column <= kLastColumn && row >= 0 && row <= kLastRow;
}

// NaN fails the first comparison and so gives -1000000000, like a value that is too low; the two
// limits keep the result within the range of int.
int nearest_int(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int>(std::lround(v));
}

// Cuts a line to the screen rectangle (Cohen-Sutherland in double precision); false when
// nothing of it is on the screen.
bool cut_to_screen(double& x0, double& y0, double& x1, double& y1) {
  auto code = [](double x, double y) {
    int c = 0;
    if (x < 0) c |= 1;
    if (x > kLastColumn) c |= 2;
    if (y < 0) c |= 4;
    if (y > kLastRow) c |= 8;
    return c;
  };
  int c0 = code(x0, y0), c1 = code(x1, y1);
  for (int guard = 0; guard < 8; ++guard) {
    if ((c0 | c1) == 0) return true;
    if ((c0 & c1) != 0) return false;
    const int out = c0 != 0 ? c0 : c1;
    double x = 0, y = 0;
    // The divisor cannot be zero: the other end lacks this side's bit, or the AND test would have
    // returned. From (-5000, 0) to (5000, 400) the first end becomes (0, 200), then the second
    // (639, 225.56).
    if (out & 1) { y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0); x = 0; }
    else if (out & 2) { y = y0 + (y1 - y0) * (kLastColumn - x0) / (x1 - x0); x = kLastColumn; }
    else if (out & 4) { x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0); y = 0; }
    else { x = x0 + (x1 - x0) * (kLastRow - y0) / (y1 - y0); y = kLastRow; }
    if (out == c0) { x0 = x; y0 = y; c0 = code(x0, y0); }
    else { x1 = x; y1 = y; c1 = code(x1, y1); }
  }
  return (c0 | c1) == 0;
}

}  // namespace

Framebuffer::Framebuffer(int colours)
    : colours_(colours == 2 ? 2 : 16), pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0) {
  if (colours_ == 2) {
    palette_[0] = {};
    palette_[1] = {255, 255, 255};
  } else {
    for (int i = 0; i < 16; ++i) {
      const auto& p = kDefaultPalette[static_cast<std::size_t>(i)];
      set_palette(i, p[0], p[1], p[2]);
    }
  }
}

void Framebuffer::set_palette(int index, int red, int green, int blue) {
  if (index < 0 || index >= colours_) return;
  palette_[static_cast<std::size_t>(index)] = {dac_to_8bit(red), dac_to_8bit(green), dac_to_8bit(blue)};
  dirty_ = true;
}

Rgb Framebuffer::palette(int index) const {
  if (index < 0 || index >= colours_) return {};
  return palette_[static_cast<std::size_t>(index)];
}

void Framebuffer::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  dirty_ = true;
}

void Framebuffer::set_colour(int colour) { colour_ = std::clamp(colour, 0, colours_ - 1); }

int Framebuffer::pixel(int column, int row) const {
  if (!on_screen(column, row)) return 0;
  return pixels_[static_cast<std::size_t>(row * kScreenWidth + column)];
}

void Framebuffer::set_pixel(int column, int row, int colour) {
  if (!on_screen(column, row)) return;
  // The clamp also matters to rgb(), which uses the stored value as a palette index without a
  // check.
  pixels_[static_cast<std::size_t>(row * kScreenWidth + column)] =
      static_cast<std::uint8_t>(std::clamp(colour, 0, colours_ - 1));
  dirty_ = true;
}

void Framebuffer::line(int c0, int r0, int c1, int r1) {
  // Far-away ends are cut to the screen first, so a line never walks millions of pixels.
  constexpr int kNear = 4096;
  auto near = [](int c, int r) { return c > -kNear && c < kNear && r > -kNear && r < kNear; };
  // Cutting rounds the new ends and can shift the slope slightly, so nearer lines keep their exact
  // ends and are clipped pixel by pixel in set_pixel.
  if (!near(c0, r0) || !near(c1, r1)) {
    double x0 = c0, y0 = r0, x1 = c1, y1 = r1;
    if (!cut_to_screen(x0, y0, x1, y1)) return;
    c0 = nearest_int(x0);
    r0 = nearest_int(y0);
    c1 = nearest_int(x1);
    r1 = nearest_int(y1);
  }
  const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
  const int sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
  // Bresenham's error term, with dr kept negative so that one loop serves all directions. From (0,
  // 0) to (4, 2), dc is 4, dr is -2 and err starts at 2; the pixels are (0, 0), (1, 1), (2, 1),
  // (3, 2) and (4, 2).
  int err = dc + dr;
  for (;;) {
    set_pixel(c0, r0, colour_);
    if (c0 == c1 && r0 == r1) break;
    const int e2 = 2 * err;
    if (e2 >= dr) {
      err += dr;
      c0 += sc;
    }
    if (e2 <= dc) {
      err += dc;
      r0 += sr;
    }
  }
  dirty_ = true;
}

void Framebuffer::text(int textColumn, int textRow, std::string_view text) {
  const int top = textRow * kCharHeight;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = (textColumn + static_cast<int>(i)) * kCharWidth;
    if (left > kLastColumn) break;
    // The cast keeps characters from 128 up from turning negative where char is signed.
    const auto bits = glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < kCharHeight; ++r) {
      for (int c = 0; c < kCharWidth; ++c) {
        const bool on = (bits[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0;
        set_pixel(left + c, top + r, on ? colour_ : 0);
      }
    }
  }
  dirty_ = true;
}

void Framebuffer::set_unit_origin(int column, int row) {
  unitColumn_ = penColumn_ = column;
  unitRow_ = penRow_ = row;
}

int Framebuffer::unit_column(float across) const {
  // 11 units span 639 pixels, from the first column to the last: 5.5 units are 319.5 pixels,
  // rounded to 320.
  return unitColumn_ + nearest_int(static_cast<double>(across) * kLastColumn / 11.0);
}

int Framebuffer::unit_row(float up) const {
  // Subtracted because rows count downwards while the plot counts up.
  return unitRow_ - nearest_int(static_cast<double>(up) * kLastRow / 8.5);
}

void Framebuffer::unit_move(float across, float up) {
  penColumn_ = unit_column(across);
  penRow_ = unit_row(up);
}

void Framebuffer::unit_draw(float across, float up) {
  const int c = unit_column(across), r = unit_row(up);
  line(penColumn_, penRow_, c, r);
  // The pen takes the rounded end even when it lies off the screen, so the next segment starts at
  // exactly the pixel where this one ended.
  penColumn_ = c;
  penRow_ = r;
}

std::vector<std::uint8_t> Framebuffer::rgb() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (const std::uint8_t p : pixels_) {
    const Rgb c = palette_[p];
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

}  // namespace platform
