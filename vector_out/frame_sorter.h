// The records of a long plot sorted into the frames of a roll as the replay hands them over,
// the vector file read once. A frame k (1 to F) covers the units width − L·k to
// width − L·(k − 1) along X. Pen selections and plot breaks belong to every frame; a segment
// goes to the frames whose X range it meets and that it does not miss in Y. Each frame then
// visits its items in record order, so the output is the one that F passes over the file
// would write.
#pragma once

#include <cstdint>
#include <vector>

namespace vector_out {

// What the record of a segment was: a draw, a move, or a record of no kind the decoder
// writes, which still ends at its point and may lift the pen where it enters a frame.
enum class Stroke : std::uint8_t { Draw, Move, Stray };

struct FrameSegment {
  std::int32_t px = 0, py = 0;  // previous point, unclipped
  std::int32_t x = 0, y = 0;    // end point, unclipped
  Stroke stroke = Stroke::Move;
};

// A record of every frame: a pen selection (value: the plot pen) or a search-address marker
// (value: the address).
struct FrameControl {
  enum class Kind : std::uint8_t { Pen, Marker };
  Kind kind = Kind::Pen;
  std::int32_t value = 0;
  friend bool operator==(const FrameControl&, const FrameControl&) = default;
};

class FrameSorter {
 public:
  // frames ≥ 1; frameLength > 0; every segment is kept unless it lies wholly above yHigh or
  // wholly below yLow.
  FrameSorter(std::int32_t width, std::int32_t frameLength, std::int32_t frames, std::int32_t yLow,
              std::int32_t yHigh);

  // A record of every frame (pen selection, plot break).
  void add_control(const FrameControl& control);
  // A segment from the previous point to (x, y).
  void add_segment(const FrameSegment& segment);
  // The first segment of the file: in frame k it starts at the frame's own start point
  // (width − L·k, startY).
  void add_first_segment(std::int32_t x, std::int32_t y, Stroke stroke, std::int32_t startY);

  // Calls control(FrameControl) and segment(FrameSegment) for the items of frame k, in record order.
  template <typename Control, typename Segment>
  void visit(std::int32_t k, Control&& control, Segment&& segment) const {
    const auto& own = frames_[static_cast<std::size_t>(k - 1)];
    std::size_t c = 0;
    for (const auto& item : own) {
      for (; c < controls_.size() && controls_[c].order < item.order; ++c) control(controls_[c].control);
      segment(item.segment);
    }
    for (; c < controls_.size(); ++c) control(controls_[c].control);
  }

  std::int32_t frames() const { return static_cast<std::int32_t>(frames_.size()); }
  // The frame's lower X limit.
  std::int32_t low(std::int32_t k) const;

 private:
  struct Control {
    std::uint64_t order;
    FrameControl control;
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
