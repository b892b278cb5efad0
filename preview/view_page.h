// One page as the viewer keeps it: the drawn segments of one replay of the page, in drawing
// order, in blocks of one pen with their bounding boxes, so a redraw skips what lies
// outside the window. A segment drawn again with the same pen is kept once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/plot_device.h"

namespace core {
struct RunOptions;
}

namespace preview {

constexpr int kViewPens = 9;  // output pens 0 to 8; pen 9 of /PENS= draws as pen 8

struct Segment {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const Segment&) const = default;
};

struct SegmentBlock {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  int pen = 0;
  std::int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct ViewPage {
  render::PageWindow window;
  std::vector<Segment> segments;
  std::vector<SegmentBlock> blocks;
  std::array<std::int64_t, kViewPens> vectors{};  // draw records per output pen, repeats included
};

constexpr std::uint32_t kBlockSegments = 256;

// The page's replay with the pen map of the options (a record that cannot be read stops as
// "[VIEW]").
ViewPage load_page(const core::RunOptions& options, const render::Page& page);

// Builds a page from segments and their pens in drawing order (for load_page and tests).
class PageBuilder {
 public:
  explicit PageBuilder(const render::PageWindow& window);
  void add(int pen, const Segment& s);
  ViewPage finish();

 private:
  bool seen(int pen, const Segment& s);

  ViewPage page_;
  std::vector<std::uint32_t> table_;  // open addressing: segment index + 1, 0 free
  std::vector<std::uint8_t> pens_;    // the pen of each kept segment
  std::size_t used_ = 0;
};

}  // namespace preview
