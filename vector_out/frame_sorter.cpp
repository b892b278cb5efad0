/*
 * Sorts segments into the roll frames they may touch. Controls go to one shared list and segments
 * to a list per frame, all numbered from one counter. The header's visit merges the two by that
 * number, so records must be added in plot order.
 */
#include "vector_out/frame_sorter.h"

#include <algorithm>

#include "core/rounding.h"

namespace vector_out {
namespace {

// C++ division truncates toward zero; this rounds down, so -10 by 40 gives -1, not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

FrameSorter::FrameSorter(std::int32_t width, std::int32_t frameLength, std::int32_t frames, std::int32_t yLow,
                         std::int32_t yHigh)
    : width_(width), length_(std::max(frameLength, 1)), yLow_(yLow), yHigh_(yHigh),
      frames_(static_cast<std::size_t>(std::max(frames, 1))) {}

std::int32_t FrameSorter::low(std::int32_t k) const { return core::saturate_steps(width_ - length_ * k); }

void FrameSorter::add_control(const FrameControl& control) {
  controls_.push_back({order_++, control});
}

void FrameSorter::add_segment(const FrameSegment& s) {
  const std::uint64_t order = order_++;
  if ((s.py > yHigh_ && s.y > yHigh_) || (s.py < yLow_ && s.y < yLow_)) return;  // missed in every frame
  const std::int64_t a = std::min(s.px, s.x);
  const std::int64_t b = std::max(s.px, s.x);
  // Frames with low ≤ b and high ≥ a, widened by one on each side: the clip decides exactly.
  const std::int64_t first = std::max<std::int64_t>(1, -floor_div(b - width_, length_) - 1);
  // With width 100, length 40 and 3 frames, a segment from 70 to 90 gets frames 1 to 2: it lies in
  // frame 1 (60 to 100), and frame 2 is margin.
  const std::int64_t last = std::min<std::int64_t>(frames(), floor_div(width_ - a, length_) + 2);
  for (std::int64_t k = first; k <= last; ++k) frames_[static_cast<std::size_t>(k - 1)].push_back({order, s});
}

// The start point differs per frame, so every frame gets its own copy, without a range test.
void FrameSorter::add_first_segment(std::int32_t x, std::int32_t y, Stroke stroke, std::int32_t startY) {
  const std::uint64_t order = order_++;
  for (std::int32_t k = 1; k <= frames(); ++k) {
    frames_[static_cast<std::size_t>(k - 1)].push_back(
        {order, FrameSegment{.px = low(k), .py = startY, .x = x, .y = y, .stroke = stroke}});
  }
}

}  // namespace vector_out
