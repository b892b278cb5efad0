// The frames of a long HP-GL plot from one pass: each frame visits, in record order, every
// pen selection and plot break and every segment its clip window lets through.
#include "vector_out/frame_sorter.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>
#include <vector>

#include "geometry/clip.h"

namespace {

using vector_out::FrameControl;
using vector_out::FrameSegment;
using vector_out::FrameSorter;
using vector_out::Stroke;

constexpr std::int32_t kLength = 1000;
constexpr std::int32_t kYLow = -300, kYHigh = 300;

using Item = std::variant<FrameControl, FrameSegment>;

// The index check must come first: std::get throws when the variant holds the other alternative.
bool same(const Item& a, const Item& b) {
  if (a.index() != b.index()) return false;
  if (const auto* r = std::get_if<FrameControl>(&a)) return *r == std::get<FrameControl>(b);
  const auto& s = std::get<FrameSegment>(a);
  const auto& t = std::get<FrameSegment>(b);
  return s.px == t.px && s.py == t.py && s.x == t.x && s.y == t.y && s.stroke == t.stroke;
}

// The clip reports a segment wholly within the window and one cut by its edge through separate
// flags, and either means that something of it is drawn.
bool visible_in(const FrameSegment& s, std::int32_t low, std::int32_t high) {
  const auto c = geometry::CLIP(s.px, s.py, s.x, s.y, low, kYLow, high, kYHigh);
  return c.inside || c.visible;
}

TEST(FrameSorter, EachFrameGetsWhatItsClipLetsThroughInRecordOrder) {
  // The fixed seed makes a failing trial repeat with the same standard library.
  std::mt19937 random(47568);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int trial = 0; trial < 50; ++trial) {
    const std::int32_t frames = pick(1, 12);
    // The width needs exactly this number of frames: for 3 frames it is 2000 to 2999. The last
    // frame then reaches below x = 0, where the first segment starts.
    const std::int32_t width = pick((frames - 1) * kLength, frames * kLength - 1);
    FrameSorter sorter(width, kLength, frames, kYLow, kYHigh);
    std::vector<Item> all;  // in record order
    std::int32_t px = 0, py = 0;
    for (int i = 0; i < 300; ++i) {
      if (pick(0, 9) == 0) {
        const FrameControl r = pick(0, 1) ? FrameControl{.kind = FrameControl::Kind::Pen, .value = 1}
                                          : FrameControl{.kind = FrameControl::Kind::Marker, .value = 2};
        sorter.add_control(r);
        all.emplace_back(r);
        continue;
      }
      // Mostly short segments, some across many frames, some above or below the frames.
      const int reach = pick(0, 4) == 0 ? width + 500 : 300;
      // Each segment starts where the one before ended, as pen strokes do; a control in between
      // leaves the position alone. Y goes to 500 either way, past the window's 300.
      const FrameSegment s{.px = px, .py = py, .x = px + pick(-reach, reach), .y = pick(-500, 500),
                           .stroke = static_cast<Stroke>(pick(0, 2))};
      sorter.add_segment(s);
      all.emplace_back(s);
      px = s.x;
      py = s.y;
    }
    for (std::int32_t k = 1; k <= frames; ++k) {
      SCOPED_TRACE("trial " + std::to_string(trial) + " frame " + std::to_string(k));
      // Frames are counted from the high end of x down. With width 2500, frame 1 covers 1500 to
      // 2500 and frame 3 covers -500 to 500.
      const std::int32_t low = width - kLength * k;
      const std::int32_t high = width - kLength * (k - 1);
      EXPECT_EQ(sorter.low(k), low);
      std::vector<Item> want;
      for (const auto& item : all) {
        const auto* s = std::get_if<FrameSegment>(&item);
        // Controls have no position, so they are expected in all frames.
        if (s == nullptr || visible_in(*s, low, high)) want.push_back(item);
      }
      std::vector<Item> got;
      sorter.visit(
          k, [&](const FrameControl& r) { got.emplace_back(r); },
          [&](const FrameSegment& s) {
            // The sorter may hand over segments that the clip then removes, so the visitor filters
            // with the same test as the expected list. What must not happen is a visible segment
            // lost, doubled or out of order.
            if (visible_in(s, low, high)) got.emplace_back(s);
          });
      // Stops here on a size mismatch, because the loop below indexes both lists.
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(same(got[i], want[i])) << i;
    }
  }
}

TEST(FrameSorter, TheFirstSegmentStartsAtEveryFramesOwnStartPoint) {
  FrameSorter sorter(2500, kLength, 3, kYLow, kYHigh);
  // The call gives the end point and the start y; the start x is the low edge of the frame being
  // visited: 1500, 500 and -500.
  sorter.add_first_segment(1200, 10, Stroke::Draw, -250);
  for (std::int32_t k = 1; k <= 3; ++k) {
    std::vector<FrameSegment> got;
    sorter.visit(k, [](const FrameControl&) {}, [&](const FrameSegment& s) { got.push_back(s); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].px, 2500 - kLength * k);
    EXPECT_EQ(got[0].py, -250);
    EXPECT_EQ(got[0].x, 1200);
  }
}

}  // namespace
