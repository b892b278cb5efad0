// HP-GL for a pen plotter: the smallest sheet that holds the drawing, the drawing at its
// lower left corner; a drawing longer than the largest sheet goes in frames of a roll.
#include <array>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "geometry/clip.h"
#include "state/transform_settings.h"
#include "core/fatal_stop.h"
#include "vector_out/byte_sink.h"
#include "vector_out/frame_sorter.h"
#include "vector_out/number_text.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"
#include "vector_out/vector_writers.h"

namespace vector_out {
namespace {

constexpr std::string_view kRoutine = "CCHPGL";
constexpr std::int32_t kFrameLength = 47568;  // plotter units along one roll frame
constexpr std::int32_t kAnyHeight = 2147483647;
// About 119 m of roll: longer than any plotter's roll, and a bound on the work of a drawing
// whose few records span the whole coordinate range.
constexpr std::int32_t kMaxFrames = 100;

struct Paper {
  std::string_view label;
  std::int32_t maxWidth;
  std::int32_t maxHeight;
  std::int32_t p1x, p1y, p2x, p2y;
};

constexpr std::array kPapers{
    Paper{"Format A4 horizontal", 10600, 6180, -4780, -2480, 4780, 2480},
    Paper{"Format A4 vertical", 9640, 7120, -4220, -2960, 4220, 2960},
    Paper{"Format A3 vertical", 14560, 10600, -6680, -4700, 6680, 4700},
    Paper{"Format A2 horizontal", 22480, 14560, -10640, -6680, 10460, 6680},
    Paper{"Format A1 horizontal", 32360, 21520, -15580, -10160, 15580, 10160},
    Paper{"Format A1 vertical", 31400, 22480, -15100, -10640, 15100, 10640},
    Paper{"Format A0 vertical", 45320, kAnyHeight, -22060, -15580, 22060, 15580},
};

class HpglWriter {
 public:
  explicit HpglWriter(OutputContext& ctx)
      : ctx_(ctx), sink_(ctx.output, ctx.console, kRoutine), reader_(ctx, kRoutine) {}

  void run() {
    const auto& o = ctx_.options;
    const auto& e = ctx_.drawnExtents;
    f_ = units_per_step(40.0f, o.stepsPerInch);
    const std::int32_t w = core::nearest_steps(offset(e.xmax, e.xmin) * f_ * o.scaleX);
    const std::int32_t h = core::nearest_steps(offset(e.ymax, e.ymin) * f_ * o.scaleY);

    Paper paper{};
    bool found = false;
    for (const auto& p : kPapers) {
      if (w <= p.maxWidth && h <= p.maxHeight) {
        paper = p;
        found = true;
        break;
      }
    }
    if (found) {
      ctx_.console.new_line(paper.label);
    } else {
      frames_ = w / kFrameLength + 1;
      paper = Paper{"", 0, 0, core::saturate_steps(23184 - std::int64_t{kFrameLength} * frames_), -15580, 23184, 15580};
      ctx_.console.new_line("36in. long axis," + std::string(I10STR(frames_)) + " frames");
    }
    if (h > 32360) ctx_.console.new_line("Plot will be clipped in Y");
    if (frames_ > kMaxFrames) core::fail(ctx_.console, "Plot longer than 100 frames", kRoutine);
    p1x_ = paper.p1x;
    p1y_ = paper.p1y;

    sink_.write("INIP").decimal(paper.p1x).put(',').decimal(paper.p1y).put(',');
    sink_.decimal(paper.p2x).put(',').decimal(paper.p2y).put('\n');

    // The start point: the lower left corner P1 plus the scaled offset of the plot origin.
    x0_ = core::saturate_steps(std::int64_t{p1x_} + core::nearest_steps(offset(0, e.xmin) * f_ * o.scaleX));
    y0_ = core::saturate_steps(std::int64_t{p1y_} + core::nearest_steps(offset(0, e.ymin) * f_ * o.scaleY));
    point("PU", x0_, y0_);

    if (found) {
      single_pass();
    } else {
      frames(w);
    }
    sink_.write(";\n");
    sink_.close();
  }

 private:
  void point(std::string_view command, std::int32_t x, std::int32_t y) {
    sink_.coordinates(command, x, y);
  }

  static bool is_control(const record::VectorRecord& r) {
    return (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) ||
           r.code >= record::code::kAddressBase + 1;
  }

  // Pen selections and plot breaks, the same in both modes; false for other records.
  bool control(const record::VectorRecord& r) {
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      sink_.write("\nSP").decimal(core::output_pen(ctx_.options, r.code - record::code::kPenBase));
      return true;
    }
    if (r.code == record::code::kAddressBase + 1) return true;
    if (r.code > record::code::kAddressBase + 1) {
      sink_.write("\nPG;\n");
      point("PU", x0_, y0_);
      return true;
    }
    return false;
  }

  std::int32_t scaled_x(std::int32_t x) const {
    return core::nearest_steps(offset(x, ctx_.drawnExtents.xmin) * f_ * ctx_.options.scaleX);
  }
  std::int32_t scaled_y(std::int32_t y) const {
    return core::nearest_steps(offset(y, ctx_.drawnExtents.ymin) * f_ * ctx_.options.scaleY);
  }

  void single_pass() {
    record::VectorRecord r;
    while (reader_.next(r)) {
      if (control(r)) continue;
      if (r.code != record::code::kDraw && r.code != record::code::kMove) continue;
      const std::int32_t x = core::saturate_steps(std::int64_t{scaled_x(r.x)} + p1x_);
      const std::int32_t y = core::saturate_steps(std::int64_t{scaled_y(r.y)} + p1y_);
      point(r.code == record::code::kDraw ? "\nPD" : "\nPU", x, y);
    }
  }

  // The frames of a long plot, the vector file read once and sorted into them.
  void frames(std::int32_t w) {
    FrameSorter sorter(w, kFrameLength, frames_, -16180, 16180);
    bool first = true;
    std::int32_t px = 0;
    std::int32_t py = 0;
    record::VectorRecord r;
    while (reader_.next(r)) {
      if (is_control(r)) {
        sorter.add_control(r);
        continue;
      }
      const std::int32_t x = scaled_x(r.x);
      const std::int32_t y = core::saturate_steps(std::int64_t{scaled_y(r.y)} - 16180);
      if (first) {
        sorter.add_first_segment(x, y, r.code, -15580);
        first = false;
      } else {
        sorter.add_segment({.px = px, .py = py, .x = x, .y = y, .code = r.code});
      }
      px = x;
      py = y;
    }
    for (std::int32_t k = 1; k <= frames_; ++k) {
      frame(sorter, w, k);
      if (k < frames_) sink_.write("\nFR");
    }
  }

  void frame(const FrameSorter& sorter, std::int32_t w, std::int32_t k) {
    const std::int32_t xlow = core::saturate_steps(std::int64_t{w} - std::int64_t{kFrameLength} * k);
    const std::int32_t xhigh = core::saturate_steps(std::int64_t{w} - std::int64_t{kFrameLength} * (k - 1));
    const std::int64_t xshift = 23784 - std::int64_t{kFrameLength} * frames_;
    sorter.visit(
        k, [&](const record::VectorRecord& r) { control(r); },
        [&](const FrameSegment& s) {
          const auto c = geometry::CLIP(s.px, s.py, s.x, s.y, xlow, -16180, xhigh, 16180);
          if (!c.inside && !c.visible) return;
          if (geometry::MODE(xhigh, xlow, s.px) != 0 || geometry::MODE(15580, -15580, s.py) != 0) {
            point("\nPU", core::saturate_steps(c.x1 + xshift), c.y1);
          }
          if (s.code == record::code::kDraw || s.code == record::code::kMove) {
            point(s.code == record::code::kDraw ? "\nPD" : "\nPU", core::saturate_steps(c.x2 + xshift), c.y2);
          }
        });
  }

  OutputContext& ctx_;
  ByteSink sink_;
  RecordReader reader_;
  float f_ = 0.5f;
  std::int32_t frames_ = 0;
  std::int32_t p1x_ = 0, p1y_ = 0;
  std::int32_t x0_ = 0, y0_ = 0;
};

}  // namespace

void CCHPGL(OutputContext& ctx) { HpglWriter(ctx).run(); }

}  // namespace vector_out
