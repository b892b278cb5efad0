#include "page_out/render_pass.h"

#include <cmath>
#include <ctime>
#include <string_view>

#include "app/fatal_stop.h"
#include "page_out/page_writers.h"
#include "pipeline/vector_record.h"
#include "preview/preview.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"

namespace page_out {

namespace {

using app::OutputFormat;

constexpr const char* kRoutine = "EXTRCT";

bool is_screen(OutputFormat f) { return f == OutputFormat::SCRN || f == OutputFormat::SCRNI || f == OutputFormat::SCRNM; }

void write_lines(vector_out::ByteSink& sink, std::initializer_list<std::string_view> lines) {
  for (const auto line : lines) sink.write(line).write("\r\n");
}

void postscript_header(app::RunContext& ctx, vector_out::ByteSink& sink, bool eps) {
  auto& box = ctx.render.box;
  box = PageBox{};
  if (!eps && paper_is(ctx.options, "A3")) {
    box.right = static_cast<std::int32_t>(std::sqrt(2.0) * 595) - 20;
    box.top = static_cast<std::int32_t>(std::sqrt(2.0) * 842) - 25;
  }
  const std::string bounds = std::string(vector_out::I10STR(box.left)) + " " + std::string(vector_out::I10STR(box.bottom)) +
                             " " + std::string(vector_out::I10STR(box.right)) + " " +
                             std::string(vector_out::I10STR(box.top));
  write_lines(sink, {eps ? "%!PS-Adobe-3.0 EPSF-3.0" : "%!PS-Adobe-3.0", "%%Creator: TAVO v1.00b 10 Dec 1995"});
  write_lines(sink, {"%%Title: " + title_text(ctx.options.inputFileName), "%%CreationDate: " + creation_date(),
                     "%%BoundingBox: " + bounds});
  if (!eps) write_lines(sink, {"%%Pages: (atend)"});
  write_lines(sink, {"%%EndComments", "%%BeginProlog",
                     "/l {lineto} def /m {moveto} def /s {stroke} def /srgb {setrgbcolor} def", "%%EndProlog"});
  if (!eps) sink.write("save initgraphics ");
  write_lines(sink, {"0 setlinewidth"});
}

}  // namespace

std::string creation_date() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%y", &local);
  return text;
}

std::string title_text(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string text(name);
  for (auto& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '?';
  }
  return text;
}

void EXTRC2(app::RunContext& ctx, PageWindow page) {
  if (page.xmin == 0 && page.ymin == 0 && page.xmax == 0 && page.ymax == 0) return;
  page.page = ++ctx.render.pageCounter;
  switch (ctx.options.outputFormat) {
    case OutputFormat::SCRN:
    case OutputFormat::SCRNI:
    case OutputFormat::SCRNM: preview::CCVGA(ctx, page); break;
    case OutputFormat::PS: CCPS(ctx, false, page); break;
    case OutputFormat::EPS: CCPS(ctx, true, page); break;
    case OutputFormat::PCL:
    case OutputFormat::PCL4:
    case OutputFormat::PCL5:
    case OutputFormat::PCL5PLUS: CCPCL(ctx, page); break;
    case OutputFormat::BJ300:
    case OutputFormat::BJ300PLUS: CCBJ30(ctx, page); break;
    case OutputFormat::CCRF: CCCCRF(ctx, page); break;
    case OutputFormat::ESCP9MINUS:
    case OutputFormat::ESCP9:
    case OutputFormat::ESCP9PLUS: CCESC9(ctx, page); break;
    case OutputFormat::ESCP24:
    case OutputFormat::ESCP24PLUS: CCESC24(ctx, page); break;
    default: break;
  }
}

void EXTRCT(app::RunContext& ctx, std::int32_t records) {
  const auto format = ctx.options.outputFormat;
  const bool screen = is_screen(format);
  const bool postscript = format == OutputFormat::PS || format == OutputFormat::EPS;
  vector_out::ByteSink sink(ctx.output, ctx.console, kRoutine);
  auto& rs = ctx.render;

  if (screen) {
    preview::enter_screen(ctx);
  } else if (postscript) {
    postscript_header(ctx, sink, format == OutputFormat::EPS);
  } else if (format == OutputFormat::CCRF) {
    sink.write("&&&&CALCOMP DEVICE CONTROL\nCCRF()\n^^^^END OF FILE\n");
  }
  // A header that cannot be written stops here, not in the writer of the first page.
  if (postscript || format == OutputFormat::CCRF) end_page(ctx, kRoutine);

  if (ctx.counters.plots == 1 || ctx.options.mergePlots) {
    rs.firstRecord = 1;
    const auto& d = ctx.drawnExtents;
    rs.xmin = d.xmin, rs.xmax = d.xmax, rs.ymin = d.ymin, rs.ymax = d.ymax;
    EXTRC2(ctx, {.ymax = rs.ymax, .xmax = rs.xmax, .ymin = rs.ymin, .xmin = rs.xmin, .lastRecord = records, .firstRecord = 1});
  } else {
    auto page_until = [&](std::int32_t last) {
      return PageWindow{.ymax = rs.ymax, .xmax = rs.xmax, .ymin = rs.ymin, .xmin = rs.xmin, .lastRecord = last,
                        .firstRecord = rs.firstRecord};
    };
    if (screen) preview::show_processing(ctx);
    pipeline::VectorRecord r;
    // Counted wide so that a record count of 2^31 - 1 ends the loop.
    for (std::int64_t wide = 1; wide <= records; ++wide) {
      const auto n = static_cast<std::int32_t>(wide);
      if (!ctx.vectors.read(n, r)) app::fail(ctx.console, "Read error temporary data file", kRoutine);
      if (r.code == pipeline::code::kDraw) {
        rs.xmin = std::min(rs.xmin, r.x), rs.xmax = std::max(rs.xmax, r.x);
        rs.ymin = std::min(rs.ymin, r.y), rs.ymax = std::max(rs.ymax, r.y);
      } else if (r.code > pipeline::code::kAddressBase + 1) {
        EXTRC2(ctx, page_until(n - 1));
        rs.xmin = rs.xmax = rs.ymin = rs.ymax = 0;
        rs.firstRecord = n;
        if (screen) preview::show_processing(ctx);
      }
    }
    // A last plot without an end marker is a page too; after a marker the rest is empty.
    EXTRC2(ctx, page_until(records));
    rs.xmin = rs.xmax = rs.ymin = rs.ymax = 0;
  }

  if (screen) {
    preview::leave_screen(ctx);
    return;
  }
  if (format == OutputFormat::PS) {
    write_lines(sink, {"%%Trailer", "restore",
                       "%%Pages: " + std::string(vector_out::I10STR(rs.pageCounter)), "%%EOF"});
  } else if (format == OutputFormat::EPS) {
    write_lines(sink, {"%%EOF"});
  } else if (format == OutputFormat::CCRF) {
    sink.put(0).put(0);
  }
  // The run closes the output without asking; a write that fails at the last buffer must
  // still be reported.
  sink.close();
}

}  // namespace page_out
