// HP-GL for a pen plotter: the smallest sheet that holds the drawing, the drawing at its
// lower left corner; a drawing longer than the largest sheet goes in frames of a roll.
#include <array>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "pipeline/clip.h"
#include "state/transform_settings.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"
#include "vector_out/vector_writers.h"

namespace vector_out {
namespace {

constexpr std::string_view kRoutine = "CCHPGL";
constexpr std::int32_t kFrameLength = 47568;  // plotter units along one roll frame
constexpr std::int32_t kAnyHeight = 2147483647;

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
      for (std::int32_t k = 1; k <= frames_; ++k) {
        frame(w, k);
        if (k < frames_) sink_.write("\nFR");
      }
    }
    sink_.write(";\n");
    sink_.close();
  }

 private:
  void point(std::string_view command, std::int32_t x, std::int32_t y) {
    sink_.coordinates(command, x, y);
  }

  // Pen selections and plot breaks, the same in both modes; false for other records.
  bool control(const pipeline::VectorRecord& r) {
    if (r.code >= pipeline::code::kPenBase && r.code <= pipeline::code::kPenBase + 16) {
      sink_.write("\nSP").decimal(core::output_pen(ctx_.options, r.code - pipeline::code::kPenBase));
      return true;
    }
    if (r.code == pipeline::code::kAddressBase + 1) return true;
    if (r.code > pipeline::code::kAddressBase + 1) {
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
    pipeline::VectorRecord r;
    while (reader_.next(r)) {
      if (control(r)) continue;
      if (r.code != pipeline::code::kDraw && r.code != pipeline::code::kMove) continue;
      const std::int32_t x = core::saturate_steps(std::int64_t{scaled_x(r.x)} + p1x_);
      const std::int32_t y = core::saturate_steps(std::int64_t{scaled_y(r.y)} + p1y_);
      point(r.code == pipeline::code::kDraw ? "\nPD" : "\nPU", x, y);
    }
  }

  void frame(std::int32_t w, std::int32_t k) {
    const std::int32_t xlow = core::saturate_steps(std::int64_t{w} - std::int64_t{kFrameLength} * k);
    const std::int32_t xhigh = core::saturate_steps(std::int64_t{w} - std::int64_t{kFrameLength} * (k - 1));
    const std::int64_t xshift = 23784 - std::int64_t{kFrameLength} * frames_;
    std::int32_t px = xlow;
    std::int32_t py = -15580;
    reader_.rewind();
    pipeline::VectorRecord r;
    while (reader_.next(r)) {
      if (control(r)) continue;
      const std::int32_t x = scaled_x(r.x);
      const std::int32_t y = core::saturate_steps(std::int64_t{scaled_y(r.y)} - 16180);
      const auto c = pipeline::CLIP(px, py, x, y, xlow, -16180, xhigh, 16180);
      if (c.inside || c.visible) {
        if (pipeline::MODE(xhigh, xlow, px) != 0 || pipeline::MODE(15580, -15580, py) != 0) {
          point("\nPU", core::saturate_steps(c.x1 + xshift), c.y1);
        }
        if (r.code == pipeline::code::kDraw || r.code == pipeline::code::kMove) {
          point(r.code == pipeline::code::kDraw ? "\nPD" : "\nPU", core::saturate_steps(c.x2 + xshift), c.y2);
        }
      }
      px = x;
      py = y;
    }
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
