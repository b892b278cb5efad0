// SVG: one document a page, true to size (width and height in millimetres, user units of
// 1/100 mm), one group a pen (id "pen-3", an Inkscape layer) holding one path a polyline.
// Path data is compact: an absolute start, then relative integer steps. The groups are
// written one pen at a time, each from a replay of the page, so nothing of the drawing is
// held in memory.
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/rounding.h"
#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/drawing_pens.h"
#include "page_out/page_device.h"
#include "page_out/page_limits.h"
#include "page_out/page_files.h"
#include "page_out/polylines.h"
#include "vector_out/byte_sink.h"

namespace page_out {

namespace {

constexpr const char* kRoutine = "CCSVG";
constexpr std::size_t kPens = 10;

// The title as XML character data: printable ASCII only, markup characters escaped.
std::string xml_text(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += byte < 0x20 || byte > 0x7E ? '?' : c;
    }
  }
  return out;
}

// Which pens draw on the page, in the order they first draw.
class PensUsed final : public PolylineSink {
 public:
  void pen(std::int32_t outputPen) override { pen_ = static_cast<std::size_t>(outputPen) % kPens; }
  void start(double, double) override {
    if (!used_[pen_]) order.push_back(static_cast<std::int32_t>(pen_));
    used_[pen_] = true;
  }
  void to(double, double) override {}
  void end() override {}
  std::vector<std::int32_t> order;

 private:
  std::size_t pen_ = 1;
  std::array<bool, kPens> used_{};
};

// The paths of one pen.
class PenPaths final : public PolylineSink {
 public:
  PenPaths(vector_out::ByteSink& sink, std::int32_t pen, std::int32_t height) : sink_(sink), pen_(pen), height_(height) {}
  void pen(std::int32_t outputPen) override { mine_ = static_cast<std::int32_t>(static_cast<std::size_t>(outputPen) % kPens) == pen_; }
  void start(double x, double y) override {
    if (!mine_) return;
    x_ = hundredths(x);
    y_ = height_ - hundredths(y);
    sink_.write("<path d=\"").coordinates("M", x_, y_);
    sink_.put('l');
    first_ = true;
  }
  void to(double x, double y) override {
    if (!mine_) return;
    const std::int32_t nx = hundredths(x), ny = height_ - hundredths(y);
    number(static_cast<std::int32_t>(static_cast<std::int64_t>(nx) - x_));
    number(static_cast<std::int32_t>(static_cast<std::int64_t>(ny) - y_));
    x_ = nx;
    y_ = ny;
  }
  void end() override {
    if (mine_) sink_.write("\"/>\n");
  }

 private:
  // Numbers after the first are set apart by a blank, or by their own minus sign.
  void number(std::int32_t v) {
    if (!first_ && v >= 0) sink_.put(' ');
    first_ = false;
    sink_.decimal(v);
  }
  vector_out::ByteSink& sink_;
  std::int32_t pen_;
  std::int32_t height_;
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
    const layout::DrawingPage geometry = placed_page(out_, p.window());
    check_page_fits(out_, kRoutine, "SVG", p.window(), geometry, kLargestDrawingPoints);
    PensUsed pens;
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
        .write(xml_text(title_text(out_.options.inputFileName)))
        .write("</title>\n");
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
      PenPaths paths(sink, pen, height);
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
