// The preview renderer: one page scaled to the screen, its replay drawn in the pen colours,
// the origin marker on the page view, and the zoom loop until Esc.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "geometry/iiclip.h"
#include "platform/keyboard.h"
#include "preview/preview.h"
#include "preview/zoom.h"

namespace preview {
namespace {

constexpr int kWarningEntry = 2;
constexpr int kOriginEntry = 9;

std::int64_t width(const ViewWindow& v) { return static_cast<std::int64_t>(v.xmax) - v.xmin; }
std::int64_t height(const ViewWindow& v) { return static_cast<std::int64_t>(v.ymax) - v.ymin; }

void set_close_up(ScreenState& s) {
  s.closeUp = width(s.view) < s.lastColumn || height(s.view) < s.lastRow;
}

void origin_marker(ScreenContext& ctx) {
  auto& s = ctx.screen;
  auto& screen = s.device->pixels();
  screen.set_colour(s.colourMap.at(kOriginEntry));
  const double scale = s.scale;
  screen.set_unit_origin(core::nearest_symmetric(-static_cast<double>(s.view.xmin) * scale),
                         s.lastRow + core::nearest_symmetric(static_cast<double>(s.view.ymin) * scale));
  screen.unit_move(0, 0);  // vertical axis with one barb
  screen.unit_draw(0, 0.45f);
  screen.unit_draw(0.03f, 0.30f);
  screen.unit_move(0, 0.65f);  // the letter Y
  screen.unit_draw(0.05f, 0.575f);
  screen.unit_move(0.1f, 0.65f);
  screen.unit_draw(0, 0.5f);
  screen.unit_move(0, 0);  // horizontal axis with one barb
  screen.unit_draw(0.45f, 0);
  screen.unit_draw(0.30f, 0.03f);
  screen.unit_move(0.5f, 0.1f);  // the letter X
  screen.unit_draw(0.6f, 0);
  screen.unit_move(0.5f, 0);
  screen.unit_draw(0.6f, 0.1f);
}

// The page view: the page window stretched to the screen's proportions, one scale for both axes.
void page_view(ScreenContext& ctx, const render::PageWindow& page) {
  auto& s = ctx.screen;
  ViewWindow v{page.xmin, page.ymin, page.xmax, page.ymax};
  const std::int64_t w = width(v), h = height(v);
  const auto c = static_cast<float>(s.lastColumn), r = static_cast<float>(s.lastRow);
  float px = 1.0f, py = 1.0f;
  if (w > 0 && h > 0) {
    px = c / static_cast<float>(w);
    py = r / static_cast<float>(h);
    s.scale = std::min(px, py);
    if (px > py) v.xmax = core::truncate_symmetric(static_cast<double>(v.xmax) * px / py);
    if (py > px) v.ymax = core::truncate_symmetric(static_cast<double>(v.ymax) * py / px);
  } else {
    // Everything on one line (or one point): the flat axis gets the extent the screen shows
    // at the scale of the other one.
    s.scale = w > 0 ? c / static_cast<float>(w) : (h > 0 ? r / static_cast<float>(h) : 1.0f);
    if (w <= 0) v.xmax = core::truncate_symmetric(static_cast<double>(v.xmin) + c / s.scale);
    if (h <= 0) v.ymax = core::truncate_symmetric(static_cast<double>(v.ymin) + r / s.scale);
  }
  s.view = v;
  s.zoomLevel = 1;
  s.zoomStack[0] = v;
  set_close_up(s);
  origin_marker(ctx);
}

// Any other view: drawn at the scale of its narrower axis, without stretching. A view too small
// to draw goes back one level after a message; the page view (level 1) is always drawn, as
// its stretching leaves it at least one step wide and high.
void other_view(ScreenContext& ctx) {
  auto& s = ctx.screen;
  for (;;) {
    set_close_up(s);
    if ((width(s.view) > 1 && height(s.view) > 1) || s.zoomLevel <= 1) break;
    warning_tone(ctx);
    show_message(ctx, kWarningEntry, "Zoom too deep - press any key to restore last zoom...");
    s.device->read_key();
    s.device->pixels().clear();
    s.zoomLevel = std::max(1, s.zoomLevel - 1);
    s.view = s.zoomStack.at(static_cast<std::size_t>(s.zoomLevel - 1));
  }
  const float px = static_cast<float>(s.lastColumn) / static_cast<float>(std::max<std::int64_t>(width(s.view), 1));
  const float py = static_cast<float>(s.lastRow) / static_cast<float>(std::max<std::int64_t>(height(s.view), 1));
  s.scale = std::min(px, py);
}

void draw_segment(ScreenState& s, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
  const ViewWindow& v = s.view;
  const double scale = s.scale;
  auto& screen = s.device->pixels();
  auto column = [&](std::int32_t x) { return core::nearest_symmetric((static_cast<double>(x) - v.xmin) * scale); };
  if (!s.closeUp) {
    const geometry::ClippedSegment c = geometry::IICLIP(v.xmin, v.ymin, v.xmax, v.ymax, x0, y0, x1, y1);
    if (!c.visible) return;
    auto row = [&](std::int32_t y) { return s.lastRow - core::nearest_symmetric((static_cast<double>(y) - v.ymin) * scale); };
    screen.line(column(c.x0), row(c.y0), column(c.x1), row(c.y1));
    return;
  }
  auto row = [&](std::int32_t y) { return core::nearest_symmetric(s.lastRow - (static_cast<double>(y) - v.ymin) * scale); };
  const geometry::ClippedSegment c = geometry::IICLIP(0, 0, s.lastColumn, s.lastRow, column(x0), row(y0), column(x1), row(y1));
  if (c.visible) screen.line(c.x0, c.y0, c.x1, c.y1);
}

// The page's replay on the screen: each draw in the colour of its pen (pen 9 and above as
// pen 8) unless that colour is the ground's; a new plot starts at the origin.
class ScreenDrawing final : public render::Drawing {
 public:
  explicit ScreenDrawing(ScreenContext& ctx) : ctx_(ctx), s_(ctx.screen) { s_.device->pixels().set_colour(colour_); }

  void pen(std::int32_t plotPen) override {
    const std::int32_t pen = std::min(plotPen, 8);
    const std::int32_t entry = std::clamp(ctx_.options.penMap.at(static_cast<std::size_t>(pen)), 0, 10);
    colour_ = s_.colourMap.at(static_cast<std::size_t>(entry));
    s_.device->pixels().set_colour(colour_);
  }
  void draw(std::int32_t x, std::int32_t y) override {
    if (colour_ != 0) draw_segment(s_, lastX_, lastY_, x, y);
    at(x, y);
  }
  void move(std::int32_t x, std::int32_t y) override { at(x, y); }
  // A record of no known kind moves the pen only while nothing is drawn.
  void stray(std::int32_t x, std::int32_t y) override {
    if (colour_ == 0) at(x, y);
  }
  void marker(render::Marker m) override {
    if (m.new_plot()) at(0, 0);
  }

 private:
  void at(std::int32_t x, std::int32_t y) { lastX_ = x, lastY_ = y; }

  ScreenContext& ctx_;
  ScreenState& s_;
  std::int32_t colour_ = 0;
  std::int32_t lastX_ = 0, lastY_ = 0;
};

void drawing_pass(ScreenContext& ctx, const render::Page& page) {
  ScreenDrawing drawing(ctx);
  page.replay(drawing, "CCVGA");
}

}  // namespace

void CCVGA(ScreenContext& ctx, const render::Page& page) {
  auto& s = ctx.screen;
  if (!s.device) return;
  auto& g = *s.device;
  g.pixels().clear();
  bool pageView = true;
  for (;;) {
    if (pageView) page_view(ctx, page.window());
    else other_view(ctx);
    drawing_pass(ctx, page);
    g.click();
    if (!s.mousePresent) {
      while (g.read_key() != platform::kEscape) {
      }
      break;
    }
    const Answer answer = MSUBR(ctx, page);
    if (answer == Answer::Leave) break;
    pageView = answer == Answer::PageView;
  }
  g.page_left(page.window().page);
}

}  // namespace preview
