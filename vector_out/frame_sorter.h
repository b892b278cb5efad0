// The records of a long plot sorted into the frames of a roll in one pass over the vector
// file. A frame k (1 to F) covers the units width − L·k to width − L·(k − 1) along X. Pen
// selections and plot breaks belong to every frame; a segment goes to the frames whose X
// range it meets and that it does not miss in Y. Each frame then visits its items in record
// order, so the output is the one that F passes over the file would write.
#pragma once

#include <cstdint>
#include <vector>

#include "record/vector_record.h"

namespace vector_out {

struct FrameSegment {
  std::int32_t px = 0, py = 0;  // previous point, unclipped
  std::int32_t x = 0, y = 0;    // end point, unclipped
  std::int16_t code = 0;
};

class FrameSorter {
 public:
  // frames ≥ 1; frameLength > 0; every segment is kept unless it lies wholly above yHigh or
  // wholly below yLow.
  FrameSorter(std::int32_t width, std::int32_t frameLength, std::int32_t frames, std::int32_t yLow,
              std::int32_t yHigh);

  // A record of every frame (pen selection, plot break).
  void add_control(const record::VectorRecord& record);
  // A segment from the previous point to (x, y).
  void add_segment(const FrameSegment& segment);
  // The first segment of the file: in frame k it starts at the frame's own start point
  // (width − L·k, startY).
  void add_first_segment(std::int32_t x, std::int32_t y, std::int16_t code, std::int32_t startY);

  // Calls control(record) and segment(FrameSegment) for the items of frame k, in record order.
  template <typename Control, typename Segment>
  void visit(std::int32_t k, Control&& control, Segment&& segment) const {
    const auto& own = frames_[static_cast<std::size_t>(k - 1)];
    std::size_t c = 0;
    for (const auto& item : own) {
      for (; c < controls_.size() && controls_[c].order < item.order; ++c) control(controls_[c].record);
      segment(item.segment);
    }
    for (; c < controls_.size(); ++c) control(controls_[c].record);
  }

  std::int32_t frames() const { return static_cast<std::int32_t>(frames_.size()); }
  // The frame's lower X limit.
  std::int32_t low(std::int32_t k) const;

 private:
  struct Control {
    std::uint64_t order;
    record::VectorRecord record;
  };
  struct Item {
    std::uint64_t order;
    FrameSegment segment;
  };

  std::int64_t width_;
  std::int64_t length_;
  std::int32_t yLow_, yHigh_;
  std::uint64_t order_ = 0;
  std::vector<Control> controls_;
  std::vector<std::vector<Item>> frames_;
};

}  // namespace vector_out
