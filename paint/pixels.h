// Pictures as paint draws them: 0xRRGGBB pixels, top row first. `Pixels` and `PixelsView` are
// views of pixels someone else owns (a window's picture); `Canvas` owns a page's pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace paint {

using Rgb = std::uint32_t;  // 0xRRGGBB
constexpr Rgb kWhite = 0xFFFFFF;

struct PixelsView {
  const Rgb* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;  // pixels from one row to the next
  const Rgb* row(int r) const { return data + static_cast<std::ptrdiff_t>(r) * stride; }
};

struct Pixels {
  Rgb* data = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
  Rgb* row(int r) const { return data + static_cast<std::ptrdiff_t>(r) * stride; }
  operator PixelsView() const { return {data, width, height, stride}; }
};

// `rgb` over the pixel `d` with coverage `alpha` (0 to 256): `d` itself at 0, `rgb` at 256.
inline Rgb over(Rgb d, Rgb rgb, std::uint32_t alpha) {
  const std::uint32_t rb = ((rgb & 0xFF00FFu) * alpha + (d & 0xFF00FFu) * (256 - alpha)) >> 8;
  const std::uint32_t g = ((rgb & 0x00FF00u) * alpha + (d & 0x00FF00u) * (256 - alpha)) >> 8;
  return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}
inline void blend(Rgb& d, Rgb rgb, std::uint32_t alpha) { d = over(d, rgb, std::min(alpha, 256u)); }

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgb ground = kWhite) { resize(width, height, ground); }
  // Negative sizes are taken as 0.
  void resize(int width, int height, Rgb ground = kWhite);
  void clear(Rgb ground);
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel, or 0 outside the picture.
  Rgb at(int column, int row) const;
  Pixels pixels() { return {data_.data(), width_, height_, width_}; }
  PixelsView view() const { return {data_.data(), width_, height_, width_}; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> data_;
};

}  // namespace paint
