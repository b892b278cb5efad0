#include "page_out/page_replay.h"

#include <algorithm>
#include <vector>

#include "core/rounding.h"
#include "core/run_options.h"
#include "page_out/band_queues.h"
#include "geometry/iiclip.h"
#include "record/vector_record.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

using vector_out::offset;

// Lines decoded at a time.
constexpr std::size_t kChunk = 2048;

// The records of the page as lines, a chunk at a time.
class SegmentSource {
 public:
  SegmentSource(vector_out::OutputContext& ctx, float sy, float sx, const PageWindow& page)
      : ctx_(ctx), sy_(sy), sx_(sx), page_(page), reader_(ctx, "RASTER", page.firstRecord, page.lastRecord) {
    row_ = row_of(0);
    column_ = column_of(0);
  }

  // Fills `out` with the next lines; false when the records are used up and none came.
  bool next(std::vector<Segment>& out) {
    out.clear();
    record::VectorRecord r;
    while (out.size() < kChunk && reader_.next(r)) {
      if (r.code == record::code::kDraw) {
        const std::int32_t newRow = row_of(r.x), newColumn = column_of(r.y);
        if (outputPen_ > 0) {
          out.push_back({.row0 = row_, .column0 = column_, .row1 = newRow, .column1 = newColumn, .w = w_,
                         .margin = margin_});
        }
        row_ = newRow;
        column_ = newColumn;
      } else if (r.code == record::code::kMove) {
        row_ = row_of(r.x);
        column_ = column_of(r.y);
      } else if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
        outputPen_ = core::output_pen(ctx_.options, r.code - record::code::kPenBase);
        w_ = core::dot_width(ctx_.options, outputPen_);
        margin_ = core::nearest_dot(static_cast<float>(w_) * 0.5f);
      } else if (r.code > record::code::kAddressBase) {
        row_ = row_of(0);
        column_ = column_of(0);
      }
    }
    return !out.empty();
  }

 private:
  std::int32_t row_of(std::int32_t x) const {
    return core::saturate_steps(static_cast<std::int64_t>(core::nearest_dot(offset(x, page_.xmin) * sx_)) + 4);
  }
  std::int32_t column_of(std::int32_t y) const { return core::nearest_dot(offset(y, page_.ymin) * sy_); }

  vector_out::OutputContext& ctx_;
  float sy_, sx_;
  const PageWindow& page_;
  vector_out::RecordReader reader_;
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

void RASTER(vector_out::OutputContext& ctx, std::span<Band> bands, float sy, float sx, const PageWindow& page,
            std::int32_t firstBandStart, const RasterGeometry& g, WorkerPool& pool) {
  SegmentSource source(ctx, sy, sx, page);
  BandQueues queues(bands, firstBandStart, g);
  pool.start(pool.size(), [&](std::int32_t) { queues.work(); });
  try {
    std::vector<Segment> lines;
    while (source.next(lines)) queues.add(lines);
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
