// PostScript and EPS page bodies: moves, lines and colours in points on the page box, and
// the page fitting that the raster writers share.
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "core/console.h"
#include "core/fatal_stop.h"
#include "core/real_text.h"
#include "core/run_options.h"
#include "page_out/drawing_page.h"
#include "page_out/page_limits.h"
#include "page_out/page_writers.h"
#include "page_out/render_pass.h"
#include "platform/files.h"
#include "state/transform_settings.h"
#include "record/vector_record.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"
#include "vector_out/record_reader.h"
#include "vector_out/units.h"

namespace page_out {

namespace {

constexpr std::string_view kColours[] = {
    "1.0 1.0 1.0 srgb", "0.0 0.0 0.0 srgb", "1.0 0.0 0.0 srgb", "0.0 1.0 0.0 srgb", "0.0 0.0 1.0 srgb",
    "0.0 1.0 1.0 srgb", "1.0 0.0 1.0 srgb", "1.0 1.0 0.0 srgb", "0.5 0.5 0.5 srgb",
};

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool paper_is(const core::RunOptions& options, const char* name) { return trim_right(options.paperSize) == name; }

std::string bounding_box(const DrawingPage& page) {
  return "0 0 " + std::string(vector_out::I10STR(static_cast<std::int32_t>(std::ceil(page.width)))) + " " +
         std::string(vector_out::I10STR(static_cast<std::int32_t>(std::ceil(page.height))));
}

std::string F93STR(float v) {
  // Nine characters hold every coordinate on the page; one further away is written in full
  // rather than as a field of asterisks, which no PostScript reader would take.
  char text[64];
  std::snprintf(text, sizeof text, "%9.3f", static_cast<double>(v));
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return std::string(t);
}

void end_page(vector_out::OutputContext& ctx, const char* routine) {
  vector_out::ByteSink(ctx.output, ctx.console, routine).flush();
}

PageBox page_box(const core::RunOptions& options, bool eps) {
  PageBox box;
  if (!eps && paper_is(options, "A3")) {
    box.right = static_cast<std::int32_t>(std::sqrt(2.0) * 595) - 20;
    box.top = static_cast<std::int32_t>(std::sqrt(2.0) * 842) - 25;
  }
  return box;
}

void SCALE(vector_out::OutputContext& ctx, float& sy, float& sx, const PageWindow& page, std::int32_t height,
           std::int32_t width, std::int16_t dpi) {
  const auto& o = ctx.options;
  char number[16];
  std::snprintf(number, sizeof number, "%3d", page.page);
  ctx.console.new_line(std::string("Processing plot ") + number);

  const float sxIn = sx;
  const float trueSize = static_cast<float>(dpi) / static_cast<float>(o.stepsPerInch);
  float s = trueSize;
  if (!o.scaleGiven) {
    // A zero extent in one direction sets no limit; with both zero the page stays true to size.
    const float dy = vector_out::offset(page.ymax, page.ymin);
    const float dx = vector_out::offset(page.xmax, page.xmin) * sxIn;
    const float inf = std::numeric_limits<float>::infinity();
    const float byY = dy > 0.0f ? static_cast<float>(height) / dy : inf;
    const float byX = dx > 0.0f ? static_cast<float>(width) / dx : inf;
    s = std::min(byY, byX);
    if (std::isinf(s)) s = trueSize;
    ctx.console.append(", scaled to fit ");
    ctx.console.append(trim_right(o.paperSize));
    ctx.console.append(" paper size");
    ctx.console.new_line("Scaling factor=" + core::real_text(static_cast<float>(o.stepsPerInch) * s / dpi));
  }
  sx = s * sxIn * o.scaleX;
  sy = s * o.scaleY;
}

void CCPS(vector_out::OutputContext& ctx, bool eps, const PageWindow& page) {
  constexpr const char* kRoutine = "CCPS";
  vector_out::ByteSink sink(ctx.output, ctx.console, kRoutine);
  const bool fit = fit_paper(ctx.options);
  PageBox box = page_box(ctx.options, eps);
  float sy = 0.0f, sx = 1.0f;
  std::string fitBox;
  if (fit) {
    // The page of the drawing's own size: its origin is the margin's corner.
    const DrawingPage g = drawing_page(ctx, page);
    check_page_fits(ctx, kRoutine, eps ? "EPS" : "PostScript", page, g, kLargestPostScriptPoints);
    box.left = box.bottom = 0;
    sx = static_cast<float>(g.sx);
    sy = static_cast<float>(g.sy);
    fitBox = bounding_box(g);
  } else {
    SCALE(ctx, sy, sx, page, box.top - box.bottom, box.right - box.left, 72);
  }

  auto line = [&](std::string_view text) { sink.write(text).write("\r\n"); };
  auto point = [&](float x, float y, std::string_view op) {
    sink.write(F93STR(x)).put(' ').write(F93STR(y)).put(' ').write(op).write("\r\n");
  };

  const float left = fit ? static_cast<float>(kFitMargin) : static_cast<float>(box.left);
  const float bottom = fit ? static_cast<float>(kFitMargin) : static_cast<float>(box.bottom);
  const float x0 = left - static_cast<float>(page.xmin) * sx;
  const float y0 = bottom - static_cast<float>(page.ymin) * sy;

  if (!eps) {
    const auto number = vector_out::I10STR(page.page);
    sink.write("%%Page: ").write(number).put(' ').write(number).write("\r\n");
    if (fit) {
      // The page device takes the page's size; it resets the line width with the rest.
      line("%%PageBoundingBox: " + fitBox);
      line("<< /PageSize [" + fitBox.substr(4) + "] >> setpagedevice 0 setlinewidth");
    }
  }
  point(x0, y0, "m");
  float cx = x0, cy = y0;
  bool pathOpen = false;
  bool moveNeeded = true;
  auto stroke = [&] {
    if (pathOpen) line("s");
    pathOpen = false;
  };

  vector_out::RecordReader reader(ctx, kRoutine, page.firstRecord, page.lastRecord);
  record::VectorRecord r;
  while (reader.next(r)) {
    if (r.code == record::code::kAddressBase + 1) continue;
    if (r.code > record::code::kAddressBase + 1) {
      stroke();
      point(x0, y0, "m");
      continue;
    }
    if (r.code >= record::code::kPenBase && r.code <= record::code::kPenBase + 16) {
      stroke();
      const auto pen = core::output_pen(ctx.options, r.code - record::code::kPenBase);
      line(pen >= 0 && pen <= 8 ? kColours[pen] : std::string_view{});
      moveNeeded = true;
      continue;
    }
    if (moveNeeded) {
      moveNeeded = false;
      if (r.code == record::code::kDraw) point(cx, cy, "m");
    }
    const float x = vector_out::offset(r.x, page.xmin) * sx + left;
    const float y = vector_out::offset(r.y, page.ymin) * sy + bottom;
    if (r.code == record::code::kDraw) {
      pathOpen = true;
      point(x, y, "l");
    } else if (r.code == record::code::kMove) {
      stroke();
      point(x, y, "m");
    } else {
      line({});
    }
    cx = x;
    cy = y;
  }
  stroke();
  if (!eps) line("showpage");
  end_page(ctx, kRoutine);
}

namespace {

void write_lines(vector_out::ByteSink& sink, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) sink.write(line).write("\r\n");
}

// The document around the pages: DSC header and prolog, and the trailer with the page count.
class PostScriptWriter final : public FilePageWriter {
 public:
  using FilePageWriter::FilePageWriter;
  void page(const PageWindow& p) override {
    CCPS(ctx_, eps(), p);
    pages_ = p.page;
    if (fit_paper(ctx_.options)) {
      const DrawingPage g = fit_page(ctx_.options, p);
      width_ = std::max(width_, g.width);
      height_ = std::max(height_, g.height);
    }
  }

 private:
  bool eps() const { return ctx_.options.outputFormat == core::OutputFormat::EPS; }
  bool has_header() const override { return true; }

  void header(vector_out::ByteSink& sink) override {
    const bool e = eps();
    const PageBox box = page_box(ctx_.options, e);
    std::string bounds = std::string(vector_out::I10STR(box.left)) + " " +
                         std::string(vector_out::I10STR(box.bottom)) + " " +
                         std::string(vector_out::I10STR(box.right)) + " " + std::string(vector_out::I10STR(box.top));
    if (fit_paper(ctx_.options)) {
      // EPS is one page of the whole drawing; PostScript pages each have their own size.
      const auto& d = ctx_.drawnExtents;
      const PageWindow whole{.ymax = d.ymax, .xmax = d.xmax, .ymin = d.ymin, .xmin = d.xmin};
      if (e) check_page_fits(ctx_, "CCPS", "EPS", whole, fit_page(ctx_.options, whole), kLargestPostScriptPoints);
      bounds = e ? bounding_box(fit_page(ctx_.options, whole)) : "(atend)";
    }
    write_lines(sink, {e ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0", "%%Creator: TAVO v1.00b 10 Dec 1995"});
    write_lines(sink, {"%%Title: " + title_text(ctx_.options.inputFileName), "%%CreationDate: " + creation_date(),
                       "%%BoundingBox: " + bounds});
    if (!e) write_lines(sink, {"%%Pages: (atend)"});
    write_lines(sink, {"%%EndComments", "%%BeginProlog",
                       "/l {lineto} def /m {moveto} def /s {stroke} def /srgb {setrgbcolor} def", "%%EndProlog"});
    if (!e) sink.write("save initgraphics ");
    write_lines(sink, {"0 setlinewidth"});
  }

  void trailer(vector_out::ByteSink& sink) override {
    if (eps()) {
      write_lines(sink, {"%%EOF"});
    } else {
      write_lines(sink, {"%%Trailer", "restore", "%%Pages: " + std::string(vector_out::I10STR(pages_))});
      if (fit_paper(ctx_.options)) write_lines(sink, {"%%BoundingBox: " + bounding_box({.width = width_, .height = height_})});
      write_lines(sink, {"%%EOF"});
    }
  }

  std::int32_t pages_ = 0;
  double width_ = 0.0, height_ = 0.0;  // the largest page at /PAPER=FIT
};

}  // namespace

std::unique_ptr<PageWriter> postscript_pages(vector_out::OutputContext& ctx) {
  return std::make_unique<PostScriptWriter>(ctx);
}

}  // namespace page_out
