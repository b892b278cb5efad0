// PostScript and EPS: the DSC header and prolog, one page body a page (moves, lines and
// colours in points on the page box) and the trailer with the page count.
#include "page_out/postscript_writer.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <cmath>
#include <string>
#include <string_view>

#include "core/run_options.h"
#include "layout/drawing_page.h"
#include "layout/paper.h"
#include "layout/scale.h"
#include "page_out/devices.h"
#include "page_out/document_info.h"
#include "page_out/page_device.h"
#include "page_out/page_limits.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"
#include "vector_out/units.h"

namespace page_out {

std::string F93STR(float v) {
  // Nine characters hold every coordinate on the page; one further away is written in full
  // rather than as a field of asterisks, which no PostScript reader would take.
  char text[64];
  std::snprintf(text, sizeof text, "%9.3f", static_cast<double>(v));
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return std::string(t);
}

namespace {

constexpr std::string_view kRoutine = "CCPS";

// Turns the vector records of a page into PostScript path operators and wraps the pages in a
// document header and trailer. CCPS first settles the scale and origin, either from the fitted
// drawing page or through SCALE, then walks the records, keeping one path open until a move, a pen
// change, a plot marker or the end strokes it. PostScriptWriter calls it for each page and gathers
// the page count and largest size, which the trailer reports where the header said (atend).
constexpr std::string_view kColours[] = {
    "1.0 1.0 1.0 srgb", "0.0 0.0 0.0 srgb", "1.0 0.0 0.0 srgb", "0.0 1.0 0.0 srgb", "0.0 0.0 1.0 srgb",
    "0.0 1.0 1.0 srgb", "1.0 0.0 1.0 srgb", "1.0 1.0 0.0 srgb", "0.5 0.5 0.5 srgb",
};

// "0 0 <width> <height>" of the page in whole points, rounded up.
std::string bounding_box(double width, double height) {
  return "0 0 " + std::string(vector_out::I10STR(static_cast<std::int32_t>(std::ceil(width)))) + " " +
         std::string(vector_out::I10STR(static_cast<std::int32_t>(std::ceil(height))));
}

// The views may refer to strings built in the call itself: those live until the call ends, and by
// then the text has been handed to the sink.
void write_lines(vector_out::ByteSink& sink, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) sink.write(line).write("\r\n");
}

class PostScriptDevice final : public FileDevice {
 public:
  explicit PostScriptDevice(const render::OutputContext& out)
      : FileDevice(out), sink_(out.output, out.console, kRoutine),
        eps_(out.options.outputFormat == core::OutputFormat::EPS), fit_(layout::fit_paper(out.options)) {}

  std::string_view routine() const override { return kRoutine; }

  // CCPS: the page's scale and its first lines.
  void begin_page(const render::PageWindow& page) override {
    layout::PageBox box = layout::page_box(out_.options, eps_);
    std::string fitBox;
    if (fit_) {
      // The page of the drawing's own size: its origin is the margin's corner.
      const layout::DrawingPage g = placed_page(out_, page);
      check_page_fits(out_, kRoutine, eps_ ? "EPS" : "PostScript", page, g, kLargestPostScriptPoints);
      box.left = box.bottom = 0;
      sx_ = static_cast<float>(g.sx);
      sy_ = static_cast<float>(g.sy);
      fitBox = bounding_box(g.width, g.height);
    } else {
      const auto s = layout::SCALE(out_.options, page, box.top - box.bottom, box.right - box.left, 72);
      report(out_.console, s.report);
      sx_ = s.sx;
      sy_ = s.sy;
    }
    left_ = fit_ ? static_cast<float>(layout::kFitMargin) : static_cast<float>(box.left);
    bottom_ = fit_ ? static_cast<float>(layout::kFitMargin) : static_cast<float>(box.bottom);
    xmin_ = page.xmin;
    ymin_ = page.ymin;
    x0_ = left_ - static_cast<float>(page.xmin) * sx_;
    y0_ = bottom_ - static_cast<float>(page.ymin) * sy_;

    if (!eps_) {
      const auto number = vector_out::I10STR(page.page);
      sink_.write("%%Page: ").write(number).put(' ').write(number).write("\r\n");
      if (fit_) {
        // The page device takes the page's size; it resets the line width with the rest.
        line("%%PageBoundingBox: " + fitBox);
        line("<< /PageSize [" + fitBox.substr(4) + "] >> setpagedevice 0 setlinewidth");
      }
    }
    point(x0_, y0_, "m");
    cx_ = x0_, cy_ = y0_;
    pathOpen_ = false;
    moveNeeded_ = true;
  }

  void pen(std::int32_t plotPen) override {
    stroke();
    const auto pen = core::output_pen(out_.options, plotPen);
    line(pen >= 0 && pen <= 8 ? kColours[pen] : std::string_view{});
    moveNeeded_ = true;
  }
  void draw(std::int32_t x, std::int32_t y) override {
    if (moveNeeded_) {
      moveNeeded_ = false;
      point(cx_, cy_, "m");
    }
    pathOpen_ = true;
    to(x, y, "l");
  }
  void move(std::int32_t x, std::int32_t y) override {
    moveNeeded_ = false;
    stroke();
    to(x, y, "m");
  }
  // A record of no known kind is an empty line.
  void stray(std::int32_t x, std::int32_t y) override {
    moveNeeded_ = false;
    line({});
    cx_ = page_x(x), cy_ = page_y(y);
  }
  // The first plot's marker is nothing; every other one strokes and goes back to the origin.
  void marker(render::Marker m) override {
    if (!m.new_plot()) return;
    stroke();
    point(x0_, y0_, "m");
  }

  void end_page(const render::PageWindow& page) override {
    stroke();
    if (!eps_) line("showpage");
    page_out::end_page(out_, kRoutine);
    pages_ = page.page;
    if (fit_) {
      const layout::DrawingPage g = layout::fit_page(out_.options, page);
      width_ = std::max(width_, g.width);
      height_ = std::max(height_, g.height);
    }
  }

 private:
  bool has_header() const override { return true; }

  void header(vector_out::ByteSink& sink, const render::Document& document) override {
    const layout::PageBox box = layout::page_box(out_.options, eps_);
    std::string bounds = std::string(vector_out::I10STR(box.left)) + " " +
                         std::string(vector_out::I10STR(box.bottom)) + " " +
                         std::string(vector_out::I10STR(box.right)) + " " + std::string(vector_out::I10STR(box.top));
    if (fit_) {
      // EPS is one page of the whole drawing; PostScript pages each have their own size.
      const auto& d = document.drawn;
      const render::PageWindow window{.ymax = d.ymax, .xmax = d.xmax, .ymin = d.ymin, .xmin = d.xmin};
      const auto whole = layout::fit_page(out_.options, window);
      if (eps_) check_page_fits(out_, kRoutine, "EPS", window, whole, kLargestPostScriptPoints);
      bounds = eps_ ? bounding_box(whole.width, whole.height) : "(atend)";
    }
    write_lines(sink, {eps_ ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0", "%%Creator: TAVO v1.00b 10 Dec 1995"});
    write_lines(sink, {"%%Title: " + title_text(out_.options.inputFileName), "%%CreationDate: " + creation_date(),
                       "%%BoundingBox: " + bounds});
    if (!eps_) write_lines(sink, {"%%Pages: (atend)"});
    write_lines(sink, {"%%EndComments", "%%BeginProlog",
                       "/l {lineto} def /m {moveto} def /s {stroke} def /srgb {setrgbcolor} def", "%%EndProlog"});
    if (!eps_) sink.write("save initgraphics ");
    write_lines(sink, {"0 setlinewidth"});
  }

  void trailer(vector_out::ByteSink& sink) override {
    if (eps_) {
      write_lines(sink, {"%%EOF"});
    } else {
      write_lines(sink, {"%%Trailer", "restore", "%%Pages: " + std::string(vector_out::I10STR(pages_))});
      if (fit_) write_lines(sink, {"%%BoundingBox: " + bounding_box(width_, height_)});
      write_lines(sink, {"%%EOF"});
    }
  }

  float page_x(std::int32_t x) const { return vector_out::offset(x, xmin_) * sx_ + left_; }
  float page_y(std::int32_t y) const { return vector_out::offset(y, ymin_) * sy_ + bottom_; }
  void line(std::string_view text) { sink_.write(text).write("\r\n"); }
  void point(float x, float y, std::string_view op) {
    sink_.write(F93STR(x)).put(' ').write(F93STR(y)).put(' ').write(op).write("\r\n");
  }
  // A draw or move to the plot point (x, y), which becomes the last point.
  void to(std::int32_t x, std::int32_t y, std::string_view op) {
    cx_ = page_x(x), cy_ = page_y(y);
    point(cx_, cy_, op);
  }
  void stroke() {
    if (pathOpen_) line("s");
    pathOpen_ = false;
  }

  vector_out::ByteSink sink_;
  bool eps_;
  bool fit_;
  // The page under way: its scale, where its plot origin and its corner lie, the last point.
  float sy_ = 0.0f, sx_ = 1.0f;
  float left_ = 0.0f, bottom_ = 0.0f;
  std::int32_t xmin_ = 0, ymin_ = 0;
  float x0_ = 0.0f, y0_ = 0.0f;
  float cx_ = 0.0f, cy_ = 0.0f;
  bool pathOpen_ = false;
  bool moveNeeded_ = true;
  std::int32_t pages_ = 0;
  double width_ = 0.0, height_ = 0.0;  // the largest page at /PAPER=FIT
};

}  // namespace

std::unique_ptr<render::PlotDevice> postscript_device(const render::DeviceRequest& request) {
  return std::make_unique<PostScriptDevice>(request.out);
}

}  // namespace page_out
