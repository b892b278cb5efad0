// The viewer's drawing surface: a true-colour picture with anti-aliased lines of any width
// (round ends), filled and blended rectangles and text in the 8 x 16 screen font.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "paint/pixels.h"
#include "platform/view_window.h"

namespace preview {

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height) { resize(width, height); }
  void resize(int width, int height);
  int width() const { return picture_.width; }
  int height() const { return picture_.height; }
  const platform::Picture& picture() const { return picture_; }
  // The pixels as paint draws on them.
  paint::Pixels pixels() { return {picture_.pixels.data(), width(), height(), width()}; }
  paint::PixelsView view() const { return {picture_.pixels.data(), width(), height(), width()}; }
  std::uint32_t pixel(int column, int row) const;
  void set(int column, int row, std::uint32_t rgb) { blend(column, row, rgb, 256); }

  void clear(std::uint32_t rgb);
  // A line between two points in pixels (pixel centres at .5), `halfWidth` pixels each side of
  // it, at least half a pixel; the ends are round (paint's strokes). Only rows from `top` up to `bottom` change
  // (all rows when bottom < 0), so bands of the picture can be drawn at the same time.
  void line(double x0, double y0, double x1, double y1, double halfWidth, std::uint32_t rgb, int top = 0,
            int bottom = -1);
  // A rectangle of whole pixels blended with `alpha` (0 to 256).
  void fill(int column, int row, int width, int height, std::uint32_t rgb, int alpha = 256);
  // Text on 8 x 16 cells from the top left corner (no background).
  void text(int column, int row, std::string_view text, std::uint32_t rgb);
  // A one-pixel rectangle outline, dashed when asked.
  void frame(int c0, int r0, int c1, int r1, std::uint32_t rgb, bool dashed);

 private:
  void blend(int column, int row, std::uint32_t rgb, int alpha);

  platform::Picture picture_;
};

// The picture as a compressed PNG file; false when it could not be written.
bool write_png(const std::filesystem::path& file, const Canvas& canvas);

}  // namespace preview
