#include "page_out/page_replay.h"

#include <algorithm>
#include <vector>

#include "core/rounding.h"
#include "core/run_options.h"
#include "geometry/iiclip.h"
#include "page_out/band_queues.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

using vector_out::offset;

// Lines handed to the band queues at a time.
constexpr std::size_t kChunk = 2048;

// The calls of the page as lines in raster rows and columns, handed on a chunk at a time.
class SegmentSource final : public render::Drawing {
 public:
  SegmentSource(const core::RunOptions& options, float sy, float sx, const render::PageWindow& page,
                BandQueues& queues)
      : options_(options), sy_(sy), sx_(sx), page_(page), queues_(queues) {
    row_ = row_of(0);
    column_ = column_of(0);
    lines_.reserve(kChunk);
  }

  void draw(std::int32_t x, std::int32_t y) override {
    const std::int32_t newRow = row_of(x), newColumn = column_of(y);
    if (outputPen_ > 0) {
      lines_.push_back({.row0 = row_, .column0 = column_, .row1 = newRow, .column1 = newColumn, .w = w_,
                        .margin = margin_});
      if (lines_.size() == kChunk) flush();
    }
    row_ = newRow;
    column_ = newColumn;
  }
  void move(std::int32_t x, std::int32_t y) override {
    row_ = row_of(x);
    column_ = column_of(y);
  }
  void pen(std::int32_t plotPen) override {
    outputPen_ = core::output_pen(options_, plotPen);
    w_ = core::dot_width(options_, outputPen_);
    margin_ = core::nearest_dot(static_cast<float>(w_) * 0.5f);
  }
  // Every marker, the first plot's too, goes back to the origin.
  void marker(render::Marker) override {
    row_ = row_of(0);
    column_ = column_of(0);
  }

  // The lines not yet handed on.
  void flush() {
    if (!lines_.empty()) queues_.add(lines_);
    lines_.clear();
  }

 private:
  std::int32_t row_of(std::int32_t x) const {
    return core::saturate_steps(static_cast<std::int64_t>(core::nearest_dot(offset(x, page_.xmin) * sx_)) + 4);
  }
  std::int32_t column_of(std::int32_t y) const { return core::nearest_dot(offset(y, page_.ymin) * sy_); }

  const core::RunOptions& options_;
  float sy_, sx_;
  const render::PageWindow& page_;
  BandQueues& queues_;
  std::vector<Segment> lines_;
  // The current point in raster rows and columns.
  std::int32_t row_ = 0;
  std::int32_t column_ = 0;
  std::int32_t outputPen_ = 0, w_ = 1;
  std::int32_t margin_ = core::nearest_dot(0.5f);
};

}  // namespace

bool clip_segment(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, std::int32_t& x0,
                  std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) {
  const auto c = geometry::IICLIP(xmin, ymin, xmax, ymax, x0, y0, x1, y1);
  if (!c.visible) return false;
  x0 = c.x0;
  y0 = c.y0;
  x1 = c.x1;
  y1 = c.y1;
  return true;
}

void RASTER(const render::Page& page, const core::RunOptions& options, std::span<Band> bands, float sy, float sx,
            std::int32_t firstBandStart, const RasterGeometry& g, WorkerPool& pool) {
  BandQueues queues(bands, firstBandStart, g);
  SegmentSource source(options, sy, sx, page.window(), queues);
  pool.start(pool.size(), [&](std::int32_t) { queues.work(); });
  try {
    page.replay(source, "RASTER");
    source.flush();
    queues.finish();
    // The reader's thread helps draw what is left.
    queues.work();
  } catch (...) {
    // A read error: the pool must be done with the bands before they go away.
    queues.finish();
    try {
      pool.wait();
    } catch (...) {
    }
    throw;
  }
  pool.wait();
}

}  // namespace page_out
