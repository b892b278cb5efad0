// DXF (AutoCAD R12, AC1009, ASCII) for CAD programs: the drawing at true size in millimetres
// (times /SCALE=), one layer a pen (PEN_1 ... with the pen's colour), every pen-down run one
// POLYLINE on its pen's layer, a dot a POINT, and the text of the symbol strings as TEXT on a
// layer TEXT that is turned off. All plots of the file are one drawing, each where its
// coordinates put it. R12 is the version every DXF reader takes.
#include "vector_out/devices.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fatal_stop.h"
#include "core/run_options.h"
#include "render/output_context.h"
#include "vector_out/byte_sink.h"

namespace vector_out {
namespace {

constexpr std::string_view kRoutine = "CCDXF";
constexpr int kPens = 10;  // output pens 0 to 9

// AutoCAD colour numbers nearest to the PostScript pen colours: white, black (7, which CAD
// programs show black on a light ground), red, green, blue, cyan, magenta, yellow, grey, grey.
constexpr std::array<int, kPens> kPenColours{255, 7, 1, 3, 5, 4, 6, 2, 8, 8};

int pen_index(std::int32_t outputPen) { return outputPen < 0 ? 0 : (outputPen >= kPens ? kPens - 1 : outputPen); }

class DxfDevice final : public render::PlotDevice {
 public:
  explicit DxfDevice(const render::OutputContext& out)
      : out_(out), sink_(out.output, out.console, kRoutine),
        mm_(25.4 / static_cast<double>(out.options.stepsPerInch)),
        sx_(mm_ * static_cast<double>(out.options.scaleX)), sy_(mm_ * static_cast<double>(out.options.scaleY)) {}

  std::string_view routine() const override { return kRoutine; }

  void begin(const render::Document& doc) override { drawn_ = doc.drawn; }

  void page(const render::Page& page) override {
    // First pass: the pens that draw, for the layer table; second pass: the entities.
    writing_ = false;
    page.replay(*this, kRoutine);
    header();
    writing_ = true;
    reset();
    page.replay(*this, kRoutine);
    end_run();
    group(0, "ENDSEC");
    group(0, "EOF");
    sink_.close();
  }

  void pen(std::int32_t plotPen) override {
    end_run();
    pen_ = pen_index(core::output_pen(out_.options, plotPen));
    afterPen_ = true;
  }
  void move(std::int32_t x, std::int32_t y) override {
    end_run();
    px_ = cx_ = x, py_ = cy_ = y;
    afterPen_ = false;
  }
  void draw(std::int32_t x, std::int32_t y) override {
    if (afterPen_) px_ = cx_, py_ = cy_;
    afterPen_ = false;
    if (!writing_) {
      used_[static_cast<std::size_t>(pen_)] = true;
    } else {
      if (run_.empty()) run_.push_back({px_, py_});
      run_.push_back({x, y});
      // A long run is written as it grows: its vertices need not wait for its end.
      if (run_.size() >= kRunChunk) flush_vertices();
    }
    px_ = cx_ = x, py_ = cy_ = y;
  }
  void marker(render::Marker m) override {
    if (!m.new_plot()) return;
    end_run();
    px_ = cx_ = py_ = cy_ = 0;
  }
  void stray(std::int32_t x, std::int32_t y) override {
    afterPen_ = false;
    cx_ = x, cy_ = y;
  }
  void label(const record::Label& l) override {
    if (!out_.options.labelsAsText) return;
    if (!writing_) {
      hasText_ = true;
      return;
    }
    end_run();
    const double h = l.height * mm_ * std::fabs(static_cast<double>(out_.options.scaleY));
    // The direction as the scale factors bend it.
    const double angle = std::atan2(std::sin(l.angle) * sy_, std::cos(l.angle) * sx_) * 180.0 / 3.14159265358979323846;
    group(0, "TEXT");
    group(8, "TEXT");
    point(l.x, l.y);
    real(40, h);
    group(1, text_value(l.text));
    if (angle != 0.0) real(50, angle < 0.0 ? angle + 360.0 : angle);
  }

 private:
  struct Vertex {
    std::int32_t x, y;
  };
  static constexpr std::size_t kRunChunk = 4096;

  void reset() {
    pen_ = 1;
    afterPen_ = false;
    px_ = py_ = cx_ = cy_ = 0;
    run_.clear();
    open_ = false;
  }

  // Group code and value, each on its line.
  void group(int code, std::string_view value) {
    sink_.decimal(code).put('\n').write(value).put('\n');
  }
  void integer(int code, std::int32_t value) { sink_.decimal(code).put('\n').decimal(value).put('\n'); }
  void real(int code, double value) {
    if (!std::isfinite(value)) core::fail(out_.console, "Drawing too large for DXF - lower /SCALE=", kRoutine);
    // Millimetres to a thousandth, trailing zeros cut: "12.5", "-0.013", "210".
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::string_view v(text, static_cast<std::size_t>(r.ptr - text));
    if (v.find('.') != std::string_view::npos) {
      while (v.back() == '0') v.remove_suffix(1);
      if (v.back() == '.') v.remove_suffix(1);
    }
    if (v == "-0") v = "0";
    sink_.decimal(code).put('\n').write(v).put('\n');
  }
  void point(std::int32_t x, std::int32_t y) {
    real(10, static_cast<double>(x) * sx_);
    real(20, static_cast<double>(y) * sy_);
  }
  static std::string layer_name(int pen) { return "PEN_" + std::to_string(pen); }
  // The text as readers show it: "^" and a character is a control character there, so a caret
  // is written "^ ". ("%%" and d, c or p are a degree, diameter or plus-minus sign to readers;
  // they read "%%%" as it stands, so a percent sign is left as it is.)
  static std::string text_value(std::string_view text) {
    std::string v;
    for (const char c : text) {
      v.push_back(c);
      if (c == '^') v.push_back(' ');
    }
    return v;
  }

  void header() {
    group(0, "SECTION");
    group(2, "HEADER");
    group(9, "$ACADVER");
    group(1, "AC1009");
    // Millimetres, for the readers that look.
    group(9, "$INSUNITS");
    integer(70, 4);
    group(9, "$EXTMIN");
    point(drawn_.xmin, drawn_.ymin);
    real(30, 0.0);
    group(9, "$EXTMAX");
    point(drawn_.xmax, drawn_.ymax);
    real(30, 0.0);
    group(9, "$LIMMIN");
    point(drawn_.xmin, drawn_.ymin);
    group(9, "$LIMMAX");
    point(drawn_.xmax, drawn_.ymax);
    group(0, "ENDSEC");

    group(0, "SECTION");
    group(2, "TABLES");
    group(0, "TABLE");
    group(2, "LTYPE");
    integer(70, 1);
    group(0, "LTYPE");
    group(2, "CONTINUOUS");
    integer(70, 0);
    group(3, "Solid line");
    integer(72, 65);
    integer(73, 0);
    real(40, 0.0);
    group(0, "ENDTAB");

    std::int32_t layers = 1 + (hasText_ ? 1 : 0);
    for (const bool u : used_) layers += u ? 1 : 0;
    group(0, "TABLE");
    group(2, "LAYER");
    integer(70, layers);
    layer("0", 7);
    for (int p = 0; p < kPens; ++p)
      if (used_[static_cast<std::size_t>(p)]) layer(layer_name(p), kPenColours[static_cast<std::size_t>(p)]);
    // A negative colour turns the layer off: the labels are there to be found, not drawn twice.
    if (hasText_) layer("TEXT", -7);
    group(0, "ENDTAB");

    group(0, "TABLE");
    group(2, "STYLE");
    integer(70, 1);
    group(0, "STYLE");
    group(2, "STANDARD");
    integer(70, 0);
    real(40, 0.0);
    real(41, 1.0);
    real(50, 0.0);
    integer(71, 0);
    real(42, 2.5);
    group(3, "txt");
    group(4, "");
    group(0, "ENDTAB");
    group(0, "ENDSEC");

    group(0, "SECTION");
    group(2, "ENTITIES");
  }

  void layer(std::string_view name, int colour) {
    group(0, "LAYER");
    group(2, name);
    integer(70, 0);
    integer(62, colour);
    group(6, "CONTINUOUS");
  }

  // Vertices of the run so far; the run goes on from its last vertex.
  void flush_vertices() {
    if (!open_) {
      group(0, "POLYLINE");
      group(8, layer_name(pen_));
      integer(66, 1);
      real(10, 0.0);
      real(20, 0.0);
      real(30, 0.0);
      open_ = true;
    }
    for (std::size_t i = 0; i + 1 < run_.size(); ++i) vertex(run_[i]);
    run_.erase(run_.begin(), run_.end() - 1);
  }
  void vertex(const Vertex& v) {
    group(0, "VERTEX");
    group(8, layer_name(pen_));
    point(v.x, v.y);
  }

  void end_run() {
    if (!writing_ || run_.empty()) return;
    bool dot = !open_;
    for (const auto& v : run_) dot = dot && v.x == run_.front().x && v.y == run_.front().y;
    if (dot) {
      group(0, "POINT");
      group(8, layer_name(pen_));
      point(run_.front().x, run_.front().y);
    } else {
      flush_vertices();
      vertex(run_.back());
      group(0, "SEQEND");
      group(8, layer_name(pen_));
    }
    run_.clear();
    open_ = false;
  }

  const render::OutputContext& out_;
  ByteSink sink_;
  double mm_, sx_, sy_;
  record::Extents drawn_;
  bool writing_ = false;
  std::array<bool, kPens> used_{};
  bool hasText_ = false;
  int pen_ = 1;
  bool afterPen_ = false;
  std::int32_t px_ = 0, py_ = 0;  // where the next pen-down run starts
  std::int32_t cx_ = 0, cy_ = 0;  // the last point of any record
  std::vector<Vertex> run_;
  bool open_ = false;             // a POLYLINE has been started for the run
};

}  // namespace

std::unique_ptr<render::PlotDevice> dxf_device(const render::DeviceRequest& request) {
  return std::make_unique<DxfDevice>(request.out);
}

}  // namespace vector_out
