// The picture of the graphics screen: a 640 x 480 logical screen of palette colours (16, or 2
// for the two-colour mode) with lines, pixels, text on 8 x 16 character cells and a plot in
// screen units, the font of its characters and its PNG form.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kCharWidth = 8;
constexpr int kCharHeight = 16;
constexpr int kTextRows = kScreenHeight / kCharHeight;  // 30

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A 6-bit DAC level (0 to 63) as an 8-bit colour level (0 to 255).
constexpr std::uint8_t dac_to_8bit(int level) {
  if (level < 0) level = 0;
  if (level > 63) level = 63;
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// The pixels and the palette. Every operation clips to the screen: nothing is ever written
// outside it and a pixel read outside it gives colour 0.
class Framebuffer {
 public:
  explicit Framebuffer(int colours);

  int colours() const { return colours_; }
  // Palette register `index` from 6-bit red, green and blue levels.
  void set_palette(int index, int red, int green, int blue);
  Rgb palette(int index) const;

  void clear();
  // The drawing colour, clamped to 0 and the largest colour of the mode.
  void set_colour(int colour);
  int colour() const { return colour_; }
  void line(int c0, int r0, int c1, int r1);
  int pixel(int column, int row) const;
  void set_pixel(int column, int row, int colour);
  // Text in the drawing colour on colour 0, at a text column and row (8 x 16 cells).
  void text(int textColumn, int textRow, std::string_view text);

  // The plot in screen units: 11 units across the screen, 8.5 up. The origin is a pixel,
  // points are (across, up) in units from it.
  void set_unit_origin(int column, int row);
  void unit_move(float across, float up);
  void unit_draw(float across, float up);

  // The screen as 8-bit RGB rows, top row first.
  std::vector<std::uint8_t> rgb() const;
  const std::vector<std::uint8_t>& indices() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void mark_shown() { dirty_ = false; }

 private:
  int unit_column(float across) const;
  int unit_row(float up) const;

  int colours_;
  int colour_ = 0;
  std::array<Rgb, 16> palette_{};
  std::vector<std::uint8_t> pixels_;
  int unitColumn_ = 0, unitRow_ = 0;  // origin of the screen-unit plot
  int penColumn_ = 0, penRow_ = 0;    // its current point
  bool dirty_ = true;
};

// The 8 x 16 bitmap of a character: 16 rows, the most significant bit is the leftmost pixel.
// Characters without a glyph show as a box.
std::array<std::uint8_t, kCharHeight> glyph(unsigned char c);

// A PNG file (8-bit RGB, stored deflate blocks) of the screen.
std::vector<std::uint8_t> encode_png(const Framebuffer& screen);
// The same of any picture: `rgb` holds width x height pixels of 3 bytes, top row first.
std::vector<std::uint8_t> encode_png_rgb(const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace platform
