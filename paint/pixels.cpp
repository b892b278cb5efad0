/*
 * Sizes, fills and reads a page's pixels, kept in one block, row after row without gaps.
 */
#include "paint/pixels.h"

#include <algorithm>

namespace paint {

void Canvas::resize(int width, int height, Rgb ground) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Widened before multiplying, so a large picture cannot overflow int; the mask turns 0xFF102030
  // into 0x102030.
  data_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), ground & 0xFFFFFFu);
}

void Canvas::clear(Rgb ground) { std::fill(data_.begin(), data_.end(), ground & 0xFFFFFFu); }

Rgb Canvas::at(int column, int row) const {
  // A black pixel also reads as 0, so the result alone does not show that a position lies outside.
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
  return data_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(column)];
}

}  // namespace paint
