// HP-GL for a pen plotter: the smallest sheet that holds the drawing, the drawing at its
// lower left corner; a drawing longer than the largest sheet goes in frames of a roll.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "geometry/clip.h"
#include "record/extents.h"
#include "render/output_context.h"
#include "vector_out/byte_sink.h"
#include "vector_out/devices.h"
#include "vector_out/frame_sorter.h"
#include "vector_out/number_text.h"
#include "vector_out/units.h"

namespace vector_out {
namespace {

constexpr std::string_view kRoutine = "CCHPGL";
constexpr std::int32_t kFrameLength = 47568;  // plotter units along one roll frame
// The largest 32-bit value, so the height test of the A0 entry holds for every drawing and only
// its width can send a plot to the roll.
constexpr std::int32_t kAnyHeight = 2147483647;
// About 119 m of roll: longer than any plotter's roll, and a bound on the work of a drawing
// whose few records span the whole coordinate range.
constexpr std::int32_t kMaxFrames = 100;

// The largest drawing a sheet takes and its corner points P1 and P2, all in plotter units.
struct Paper {
  std::string_view label;
  std::int32_t maxWidth;
  std::int32_t maxHeight;
  std::int32_t p1x, p1y, p2x, p2y;
};

// The first entry that fits wins, so the order matters. A drawing of 10000 by 7000 is too high for
// A4 horizontal (6180) and too wide for A4 vertical (9640), and gets A3 vertical.
constexpr std::array kPapers{
    Paper{"Format A4 horizontal", 10600, 6180, -4780, -2480, 4780, 2480},
    Paper{"Format A4 vertical", 9640, 7120, -4220, -2960, 4220, 2960},
    Paper{"Format A3 vertical", 14560, 10600, -6680, -4700, 6680, 4700},
    Paper{"Format A2 horizontal", 22480, 14560, -10640, -6680, 10460, 6680},
    Paper{"Format A1 horizontal", 32360, 21520, -15580, -10160, 15580, 10160},
    Paper{"Format A1 vertical", 31400, 22480, -15100, -10640, 15100, 10640},
    Paper{"Format A0 vertical", 45320, kAnyHeight, -22060, -15580, 22060, 15580},
};

// Single sheet: every record is written as it comes. Frames of a roll: the device buffers
// the records in a FrameSorter and writes the frames one after the other at the end.
class HpglDevice final : public render::PlotDevice {
 public:
  explicit HpglDevice(const render::OutputContext& out)
      : options_(out.options), console_(out.console), sink_(out.output, out.console, kRoutine) {}

  void begin(const render::Document& document) override {
    const auto& o = options_;
    e_ = document.drawn;
    f_ = units_per_step(40.0f, o.stepsPerInch);
    w_ = core::nearest_steps(offset(e_.xmax, e_.xmin) * f_ * o.scaleX);
    const std::int32_t h = core::nearest_steps(offset(e_.ymax, e_.ymin) * f_ * o.scaleY);

    Paper paper{};
    bool found = false;
    for (const auto& p : kPapers) {
      if (w_ <= p.maxWidth && h <= p.maxHeight) {
        paper = p;
        found = true;
        break;
      }
    }
    if (found) {
      console_.new_line(paper.label);
    } else {
      frames_ = w_ / kFrameLength + 1;
      paper = Paper{"", 0, 0, core::saturate_steps(23184 - std::int64_t{kFrameLength} * frames_), -15580, 23184, 15580};
      console_.new_line("36in. long axis," + std::string(I10STR(frames_)) + " frames");
    }
    if (h > 32360) console_.warning("Plot will be clipped in Y");
    if (frames_ > kMaxFrames) core::fail(console_, "Plot longer than 100 frames", kRoutine);
    p1x_ = paper.p1x;
    p1y_ = paper.p1y;

    sink_.write("INIP").decimal(paper.p1x).put(',').decimal(paper.p1y).put(',');
    sink_.decimal(paper.p2x).put(',').decimal(paper.p2y).put('\n');

    // The start point: the lower left corner P1 plus the scaled offset of the plot origin.
    x0_ = core::saturate_steps(std::int64_t{p1x_} + core::nearest_steps(offset(0, e_.xmin) * f_ * o.scaleX));
    y0_ = core::saturate_steps(std::int64_t{p1y_} + core::nearest_steps(offset(0, e_.ymin) * f_ * o.scaleY));
    point("PU", x0_, y0_);
    if (!found) sorter_.emplace(w_, kFrameLength, frames_, -16180, 16180);
  }

  void pen(std::int32_t plotPen) override {
    if (sorter_) {
      sorter_->add_control({.kind = FrameControl::Kind::Pen, .value = plotPen});
    } else {
      select_pen(plotPen);
    }
  }
  void marker(render::Marker m) override {
    if (sorter_) {
      sorter_->add_control({.kind = FrameControl::Kind::Marker, .value = m.address});
    } else {
      plot_break(m);
    }
  }
  void draw(std::int32_t x, std::int32_t y) override { stroke(x, y, Stroke::Draw); }
  void move(std::int32_t x, std::int32_t y) override { stroke(x, y, Stroke::Move); }
  // A record of no known kind is passed over on a sheet; in frames it is a segment like any
  // other that is not a pen selection or a marker.
  void stray(std::int32_t x, std::int32_t y) override { stroke(x, y, Stroke::Stray); }

  void finish() override {
    if (sorter_) {
      for (std::int32_t k = 1; k <= frames_; ++k) {
        frame(k);
        if (k < frames_) sink_.write("\nFR");
      }
    }
    sink_.write(";\n");
    sink_.close();
  }
  std::string_view routine() const override { return kRoutine; }

 private:
  void point(std::string_view command, std::int32_t x, std::int32_t y) { sink_.coordinates(command, x, y); }

  // Pen selections and plot breaks, the same on a sheet and in frames.
  void select_pen(std::int32_t plotPen) { sink_.write("\nSP").decimal(core::output_pen(options_, plotPen)); }
  void plot_break(render::Marker m) {
    if (!m.new_plot()) return;
    sink_.write("\nPG;\n");
    point("PU", x0_, y0_);
  }

  std::int32_t scaled_x(std::int32_t x) const { return core::nearest_steps(offset(x, e_.xmin) * f_ * options_.scaleX); }
  std::int32_t scaled_y(std::int32_t y) const { return core::nearest_steps(offset(y, e_.ymin) * f_ * options_.scaleY); }

  void stroke(std::int32_t x, std::int32_t y, Stroke stroke) {
    if (!sorter_) {
      if (stroke == Stroke::Stray) return;
      point(stroke == Stroke::Draw ? "\nPD" : "\nPU", core::saturate_steps(std::int64_t{scaled_x(x)} + p1x_),
            core::saturate_steps(std::int64_t{scaled_y(y)} + p1y_));
      return;
    }
    const std::int32_t fx = scaled_x(x);
    const std::int32_t fy = core::saturate_steps(std::int64_t{scaled_y(y)} - 16180);
    if (first_) {
      sorter_->add_first_segment(fx, fy, stroke, -15580);
      first_ = false;
    } else {
      sorter_->add_segment({.px = px_, .py = py_, .x = fx, .y = fy, .stroke = stroke});
    }
    px_ = fx;
    py_ = fy;
  }

  void frame(std::int32_t k) {
    const std::int32_t xlow = core::saturate_steps(std::int64_t{w_} - std::int64_t{kFrameLength} * k);
    const std::int32_t xhigh = core::saturate_steps(std::int64_t{w_} - std::int64_t{kFrameLength} * (k - 1));
    const std::int64_t xshift = 23784 - std::int64_t{kFrameLength} * frames_;
    sorter_->visit(
        k,
        [&](const FrameControl& c) {
          if (c.kind == FrameControl::Kind::Pen) {
            select_pen(c.value);
          } else {
            plot_break(render::Marker{.address = c.value});
          }
        },
        [&](const FrameSegment& s) {
          const auto c = geometry::CLIP(s.px, s.py, s.x, s.y, xlow, -16180, xhigh, 16180);
          if (!c.inside && !c.visible) return;
          if (geometry::MODE(xhigh, xlow, s.px) != 0 || geometry::MODE(15580, -15580, s.py) != 0) {
            point("\nPU", core::saturate_steps(c.x1 + xshift), c.y1);
          }
          if (s.stroke != Stroke::Stray) {
            point(s.stroke == Stroke::Draw ? "\nPD" : "\nPU", core::saturate_steps(c.x2 + xshift), c.y2);
          }
        });
  }

  const core::RunOptions& options_;
  core::Console& console_;
  ByteSink sink_;
  record::Extents e_;
  float f_ = 0.5f;
  std::int32_t w_ = 0;
  std::int32_t frames_ = 0;
  std::int32_t p1x_ = 0, p1y_ = 0;
  std::int32_t x0_ = 0, y0_ = 0;
  // Frames only: the records sorted into them, and the end of the segment before.
  std::optional<FrameSorter> sorter_;
  bool first_ = true;
  std::int32_t px_ = 0, py_ = 0;
};

}  // namespace

std::unique_ptr<render::PlotDevice> hpgl_device(const render::DeviceRequest& request) {
  return std::make_unique<HpglDevice>(request.out);
}

}  // namespace vector_out
