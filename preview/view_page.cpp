/*
 * Turns a page's replay into the segment list the viewer draws from. load_page() replays the page
 * into a PageCollector, which follows the pen position and passes each draw to PageBuilder::add().
 * The builder counts it, drops repeats of the same stroke with the same pen, and groups the rest
 * into blocks of one pen with a bounding box. finish() hands the page over and leaves the builder
 * empty, so it comes last.
 */
#include "preview/view_page.h"

#include <algorithm>

#include "core/run_options.h"

namespace preview {
namespace {

// Both directions of a segment are the same stroke.
Segment normalised(const Segment& s) {
  // Afterwards x0 <= x1, and a vertical segment runs upwards; add() relies on this for the block's
  // xmin and xmax.
  if (s.x0 < s.x1 || (s.x0 == s.x1 && s.y0 <= s.y1)) return s;
  return {s.x1, s.y1, s.x0, s.y0};
}

std::uint64_t hash_of(int pen, const Segment& s) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(pen);
  for (const std::int32_t v : {s.x0, s.y0, s.x1, s.y1}) {
    h ^= static_cast<std::uint32_t>(v);
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
  }
  return h;
}

}  // namespace

PageBuilder::PageBuilder(const render::PageWindow& window) { page_.window = window; }

// An open hash table whose slots hold a segment's index plus one, with 0 for empty. A new segment
// is entered under the index it is about to get, so add() must append it to segments and pens_
// straight after a false answer.
bool PageBuilder::seen(int pen, const Segment& s) {
  // The size starts at 1024 and doubles, so it stays a power of two and `& (size - 1)` works as
  // the remainder. The 513th segment makes it 2048. Free slots always remain, which ends the
  // probing loops.
  if ((used_ + 1) * 2 > table_.size()) {  // grow to keep the table at most half full
    std::vector<std::uint32_t> bigger(std::max<std::size_t>(1024, table_.size() * 2), 0);
    for (const std::uint32_t slot : table_) {
      if (slot == 0) continue;
      std::size_t i = hash_of(pens_[slot - 1], page_.segments[slot - 1]) & (bigger.size() - 1);
      while (bigger[i] != 0) i = (i + 1) & (bigger.size() - 1);
      bigger[i] = slot;
    }
    table_ = std::move(bigger);
  }
  std::size_t i = hash_of(pen, s) & (table_.size() - 1);
  while (table_[i] != 0) {
    const std::uint32_t k = table_[i] - 1;
    if (pens_[k] == pen && page_.segments[k] == s) return true;
    i = (i + 1) & (table_.size() - 1);
  }
  table_[i] = static_cast<std::uint32_t>(page_.segments.size() + 1);
  ++used_;
  return false;
}

void PageBuilder::add(int pen, const Segment& segment) {
  pen = std::clamp(pen, 0, kViewPens - 1);
  // Counted before the repeat test, so the legend's numbers include strokes that are drawn only
  // once.
  ++page_.vectors[static_cast<std::size_t>(pen)];
  if (pen == 0) return;  // pen 0 is no pen: it draws nothing
  const Segment s = normalised(segment);
  if (seen(pen, s)) return;
  auto& blocks = page_.blocks;
  // Blocks are runs in plot order, so a pen that comes back after another starts a new block.
  if (blocks.empty() || blocks.back().pen != pen || blocks.back().count >= kBlockSegments) {
    blocks.push_back({.first = static_cast<std::uint32_t>(page_.segments.size()), .count = 0, .pen = pen,
                      .xmin = s.x0, .ymin = std::min(s.y0, s.y1), .xmax = s.x1, .ymax = std::max(s.y0, s.y1)});
  }
  SegmentBlock& b = blocks.back();
  ++b.count;
  b.xmin = std::min(b.xmin, s.x0);
  b.xmax = std::max(b.xmax, s.x1);
  b.ymin = std::min({b.ymin, s.y0, s.y1});
  b.ymax = std::max({b.ymax, s.y0, s.y1});
  page_.segments.push_back(s);
  // Kept in step with segments: a segment does not carry its pen, and seen() needs it to compare
  // and rehash.
  pens_.push_back(static_cast<std::uint8_t>(pen));
}

ViewPage PageBuilder::finish() {
  table_ = {};
  pens_ = {};
  return std::move(page_);
}

namespace {

// The replay into the builder: each draw a segment of the output pen of the pen before it; a
// new plot starts at the origin.
class PageCollector final : public render::Drawing {
 public:
  PageCollector(const core::RunOptions& options, PageBuilder& builder) : options_(options), builder_(builder) {}
  void pen(std::int32_t plotPen) override { pen_ = std::min(core::output_pen(options_, plotPen), kViewPens - 1); }
  void draw(std::int32_t x, std::int32_t y) override {
    builder_.add(pen_, {lastX_, lastY_, x, y});
    move(x, y);
  }
  void move(std::int32_t x, std::int32_t y) override { lastX_ = x, lastY_ = y; }
  void marker(render::Marker m) override {
    if (m.new_plot()) move(0, 0);
  }

 private:
  const core::RunOptions& options_;
  PageBuilder& builder_;
  // Draws before the first pen record count for pen 0 and are not stored.
  int pen_ = 0;
  std::int32_t lastX_ = 0, lastY_ = 0;
};

}  // namespace

ViewPage load_page(const core::RunOptions& options, const render::Page& page) {
  PageBuilder builder(page.window());
  PageCollector collector(options, builder);
  page.replay(collector, "VIEW");
  return builder.finish();
}

}  // namespace preview
