// PostScript and EPS page bodies: moves, lines and colours in points on the page box, and
// the page fitting that the raster writers share.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

#include "app/fatal_stop.h"
#include "app/real_text.h"
#include "page_out/page_writers.h"
#include "pipeline/vector_record.h"
#include "vector_out/byte_sink.h"
#include "vector_out/number_text.h"
#include "vector_out/rounding.h"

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

bool paper_is(const app::RunOptions& options, const char* name) { return trim_right(options.paperSize) == name; }

std::string F93STR(float v) {
  // Nine characters hold every coordinate on the page; one further away is written in full
  // rather than as a field of asterisks, which no PostScript reader would take.
  char text[64];
  std::snprintf(text, sizeof text, "%9.3f", static_cast<double>(v));
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  return std::string(t);
}

void end_page(app::RunContext& ctx, const char* routine) {
  if (!ctx.output.flush()) app::fail(ctx.console, "Write error output file", routine);
}

void SCALE(app::RunContext& ctx, float& sy, float& sx, const PageWindow& page, std::int32_t height,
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
    ctx.console.new_line("Scaling factor=" + app::real_text(static_cast<float>(o.stepsPerInch) * s / dpi));
  }
  sx = s * sxIn * o.scaleX;
  sy = s * o.scaleY;
}

void CCPS(app::RunContext& ctx, bool eps, const PageWindow& page) {
  constexpr const char* kRoutine = "CCPS";
  vector_out::ByteSink sink(ctx.output, ctx.console, kRoutine);
  const auto& box = ctx.render.box;
  float sy = 0.0f, sx = 1.0f;
  SCALE(ctx, sy, sx, page, box.top - box.bottom, box.right - box.left, 72);

  auto line = [&](std::string_view text) { sink.write(text).write("\r\n"); };
  auto point = [&](float x, float y, std::string_view op) {
    sink.write(F93STR(x)).put(' ').write(F93STR(y)).put(' ').write(op).write("\r\n");
  };

  const float left = static_cast<float>(box.left);
  const float bottom = static_cast<float>(box.bottom);
  const float x0 = left - static_cast<float>(page.xmin) * sx;
  const float y0 = bottom - static_cast<float>(page.ymin) * sy;

  if (!eps) {
    const auto number = vector_out::I10STR(page.page);
    sink.write("%%Page: ").write(number).put(' ').write(number).write("\r\n");
  }
  point(x0, y0, "m");
  float cx = x0, cy = y0;
  bool pathOpen = false;
  bool moveNeeded = true;
  auto stroke = [&] {
    if (pathOpen) line("s");
    pathOpen = false;
  };

  pipeline::VectorRecord r;
  for (std::int64_t n = std::max(page.firstRecord, 1); n <= page.lastRecord; ++n) {
    if (!ctx.vectors.read(static_cast<std::int32_t>(n), r)) app::fail(ctx.console, "Read error temporary data file", kRoutine);
    if (r.code == pipeline::code::kAddressBase + 1) continue;
    if (r.code > pipeline::code::kAddressBase + 1) {
      stroke();
      point(x0, y0, "m");
      continue;
    }
    if (r.code >= pipeline::code::kPenBase && r.code <= pipeline::code::kPenBase + 16) {
      stroke();
      const auto pen = app::output_pen(ctx.options, r.code - pipeline::code::kPenBase);
      line(pen >= 0 && pen <= 8 ? kColours[pen] : std::string_view{});
      moveNeeded = true;
      continue;
    }
    if (moveNeeded) {
      moveNeeded = false;
      if (r.code == pipeline::code::kDraw) point(cx, cy, "m");
    }
    const float x = vector_out::offset(r.x, page.xmin) * sx + left;
    const float y = vector_out::offset(r.y, page.ymin) * sy + bottom;
    if (r.code == pipeline::code::kDraw) {
      pathOpen = true;
      point(x, y, "l");
    } else if (r.code == pipeline::code::kMove) {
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

}  // namespace page_out
