// SVG: one document a page, true to size (width and height in millimetres, user units of
// 1/100 mm) on a white sheet, titled with the plot file's name, one group a pen (id "pen-3",
// an Inkscape layer) holding one path a polyline and the invisible text of its symbol
// strings. Path data is compact: an absolute start, then relative integer steps. The groups
// are written one pen at a time, each from a replay of the page, so nothing of the drawing is
// held in memory.
#include <array>
#include <cmath>
#include <numbers>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "archive/title.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/drawing_pens.h"
#include "page_out/label_place.h"
#include "page_out/page_device.h"
#include "page_out/page_limits.h"
#include "page_out/page_files.h"
#include "page_out/polylines.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCSVG";
constexpr std::size_t kPens = 10;

// Which pens draw or write on the page, in the order they first do.
class PensUsed final : public PolylineSink {
 public:
  explicit PensUsed(bool labels) : labels_(labels) {}
  void pen(std::int32_t outputPen) override { pen_ = static_cast<std::size_t>(outputPen) % kPens; }
  void start(double, double) override { use(); }
  void to(double, double) override {}
  void end() override {}
  void label(const record::Label&) override {
    if (labels_) use();
  }
  std::vector<std::int32_t> order;

 private:
  void use() {
    if (!used_[pen_]) order.push_back(static_cast<std::int32_t>(pen_));
    used_[pen_] = true;
  }
  bool labels_;
  std::size_t pen_ = 1;
  std::array<bool, kPens> used_{};
};

// The paths and the text of one pen. The text of a symbol string is a <text> element that is
// neither filled nor stroked, so that it shows nothing but is found by a search.
class PenPaths final : public PolylineSink {
 public:
  PenPaths(vector_out::ByteSink& sink, std::int32_t pen, const layout::DrawingPage& geometry, bool labels)
      : sink_(sink), pen_(pen), g_(geometry), height_(hundredths(geometry.height)), labels_(labels) {}
  void pen(std::int32_t outputPen) override { mine_ = static_cast<std::int32_t>(static_cast<std::size_t>(outputPen) % kPens) == pen_; }
  void start(double x, double y) override {
    if (!mine_) return;
    x_ = hundredths(x);
    y_ = height_ - hundredths(y);
    open_path();
  }
  void to(double x, double y) override {
    if (!mine_) return;
    // A path cut by a text element goes on from its last point.
    if (resume_) open_path();
    const std::int32_t nx = hundredths(x), ny = height_ - hundredths(y);
    number(static_cast<std::int32_t>(static_cast<std::int64_t>(nx) - x_));
    number(static_cast<std::int32_t>(static_cast<std::int64_t>(ny) - y_));
    x_ = nx;
    y_ = ny;
  }
  void end() override {
    if (mine_ && !resume_) sink_.write("\"/>\n");
    resume_ = false;
    open_ = false;
  }
  void label(const record::Label& l) override {
    if (!mine_ || !labels_) return;
    const auto placed = place_label(l, g_);
    if (!placed) return;
    // With round caps and joins a path cut in two looks the same.
    if (open_ && !resume_) {
      sink_.write("\"/>\n");
      resume_ = true;
    }
    const std::int32_t x = hundredths(placed->x), y = height_ - hundredths(placed->y);
    sink_.write("<text x=\"").decimal(x).write("\" y=\"").decimal(y).write("\" font-size=\"")
        .write(short_real(placed->size * kUnitsPerPoint, 1))
        .write("\" font-family=\"monospace\" fill=\"none\" stroke=\"none\"");
    const double degrees = std::atan2(placed->ey, placed->ex) * 180.0 / std::numbers::pi;
    const std::string turn = short_real(-degrees, 3);
    if (turn != "0" && turn != "-0") {
      sink_.write(" transform=\"rotate(").write(turn).put(' ').decimal(x).put(' ').decimal(y).write(")\"");
    }
    sink_.write(">").write(archive::xml_escaped(l.text)).write("</text>\n");
  }

 private:
  void open_path() {
    sink_.write("<path d=\"").coordinates("M", x_, y_);
    sink_.put('l');
    first_ = true;
    open_ = true;
    resume_ = false;
  }
  // Numbers after the first are set apart by a blank, or by their own minus sign.
  void number(std::int32_t v) {
    if (!first_ && v >= 0) sink_.put(' ');
    first_ = false;
    sink_.decimal(v);
  }
  vector_out::ByteSink& sink_;
  std::int32_t pen_;
  const layout::DrawingPage& g_;
  std::int32_t height_;
  bool labels_;
  bool open_ = false;    // a path element is under way
  bool resume_ = false;  // the path was closed for a text element and goes on at its last point
  bool mine_ = false;
  bool first_ = true;
  std::int32_t x_ = 0, y_ = 0;
};

class SvgDevice final : public FileDevice {
 public:
  using FileDevice::FileDevice;
  std::string_view routine() const override { return kRoutine; }

  void page(const render::Page& p) override {
    PageFile file(out_, p.window().page, kRoutine);
    const layout::DrawingPage geometry = placed_sheet(out_, p.window());
    check_page_fits(out_, kRoutine, "SVG", p.window(), geometry, kLargestDrawingPoints);
    const bool labels = out_.options.labelsAsText;
    PensUsed pens(labels);
    walk_page(p, kRoutine, out_.options, geometry, pens);

    vector_out::ByteSink sink(file.output(), out_.console, kRoutine);
    const std::int32_t width = hundredths(geometry.width), height = hundredths(geometry.height);
    sink.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\"")
        .write(short_real(width / 100.0, 2) + "mm")
        .write("\" height=\"")
        .write(short_real(height / 100.0, 2) + "mm")
        .write("\" viewBox=\"0 0 ")
        .decimal(width)
        .put(' ')
        .decimal(height)
        .write("\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n<title>")
        .write(archive::xml_escaped(document_title(out_.options)))
        .write("</title>\n<rect width=\"")
        .decimal(width)
        .write("\" height=\"")
        .decimal(height)
        .write("\" fill=\"#ffffff\" stroke=\"none\"/>\n");
    for (const auto pen : pens.order) {
      sink.write("<g id=\"pen-")
          .decimal(pen)
          .write("\" inkscape:groupmode=\"layer\" inkscape:label=\"Pen ")
          .decimal(pen)
          .write("\" stroke=\"")
          .write(pen_colour_text(pen))
          .write("\" stroke-width=\"")
          .decimal(hundredths(pen_width(out_.options, pen)))
          .write("\">\n");
      PenPaths paths(sink, pen, geometry, labels);
      walk_page(p, kRoutine, out_.options, geometry, paths);
      sink.write("</g>\n");
    }
    sink.write("</svg>\n");
    file.complete();
  }
};

}  // namespace

std::unique_ptr<render::PlotDevice> svg_device(const render::DeviceRequest& request) {
  return std::make_unique<SvgDevice>(request.out);
}

}  // namespace page_out
