/*
 * Draws a page's segment blocks into a canvas, and the status line and pen legend over it. start()
 * ties a PageDrawing to a page, view, look and canvas and cuts the canvas into bands of rows;
 * draw() then sends runs of blocks to draw_blocks() from several threads. Each band remembers its
 * own next block, so a drawing stopped by the deadline goes on from there at the next draw().
 * stand_in() needs no segments: it resamples a picture already drawn to another view.
 */
#include "preview/view_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "paint/band_painter.h"
#include "platform/graphics_framebuffer.h"
#include "preview/view_text.h"

namespace preview {
namespace {

// The PostScript output's pen colours on the light ground; on the dark one a palette of its
// own, the same hues lighter, so that blue and grey stay visible (pen 1 is white there).
constexpr std::array<std::uint32_t, kViewPens> kPens{0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                                     0x00FFFF, 0xFF00FF, 0xFFFF00, 0x808080};
constexpr std::array<std::uint32_t, kViewPens> kDarkPens{0x000000, 0xFFFFFF, 0xFF5A5A, 0x50FF50, 0x6EA0FF,
                                                         0x40FFFF, 0xFF70FF, 0xFFFF50, 0xB0B0B0};

}  // namespace

// Pens outside 0 to 8 take the nearest end of the palette, so pen 12 gets the colour of pen 8.
std::uint32_t pen_colour(int pen, bool dark) {
  pen = std::clamp(pen, 0, kViewPens - 1);
  return (dark ? kDarkPens : kPens)[static_cast<std::size_t>(pen)];
}

std::uint32_t ground_colour(bool dark) { return dark ? 0x1E1E1E : 0xFFFFFF; }

// Page and canvas are kept as pointers, so both must outlive the drawing, and the canvas must keep
// its size until it is done. View and look are copied.
void PageDrawing::start(const ViewPage& page, const ViewTransform& view, const ViewLook& look, Canvas& canvas) {
  page_ = &page;
  view_ = view;
  look_ = look;
  canvas_ = &canvas;
  canvas.clear(ground_colour(look.dark));
  const int height = canvas.height();
  // With 4 threads, 480 rows allow 15 bands but the limit is 12, so each gets 40 rows. A picture
  // lower than kBandRows still gets one band.
  const int count = std::clamp(height / kBandRows, 1, kBandsPerThread * draw_threads());
  bands_.clear();
  // Each band ends at the row where the next begins, so rounding leaves no gap or overlap and no
  // two threads write the same row.
  for (int b = 0; b < count; ++b) bands_.push_back({.top = height * b / count, .bottom = height * (b + 1) / count});
  double widest = 0;
  for (const double w : look.widthSteps) widest = std::max(widest, w);
  // In plotter steps: half the widest pen, plus two pixels turned into steps for thin lines and
  // their soft edges.
  margin_ = widest / 2 + 2 / view.scale;
}

bool PageDrawing::done() const {
  // Without a page there is nothing to draw, so draw() returns before it touches page_ or canvas_.
  if (page_ == nullptr) return true;
  for (const Band& b : bands_)
    if (b.next < page_->blocks.size()) return false;
  return true;
}

std::size_t PageDrawing::drawn_segments() const {
  std::size_t n = 0;
  for (const Band& b : bands_) n += b.drawn;
  return n;
}

// Runs in several threads at once. It changes no member and writes only the rows from top up to
// bottom; the caller adds the count to its own band.
std::size_t PageDrawing::draw_blocks(std::size_t first, std::size_t last, int top, int bottom) const {
  // The band's part of the plot, widened by what a line can reach into it from.
  const PlotBox w{view_.x(0) - margin_, view_.y(bottom) - margin_, view_.x(canvas_->width()) + margin_,
                  view_.y(top) + margin_};
  std::size_t drawn = 0;
  for (std::size_t k = first; k < last; ++k) {
    const SegmentBlock& b = page_->blocks[k];
    const auto pen = static_cast<std::size_t>(b.pen);
    if (!look_.shown[pen]) continue;
    // One test on the block's box skips all its segments; the same test below then sorts out
    // single segments.
    if (b.xmax < w.xmin || b.xmin > w.xmax || b.ymax < w.ymin || b.ymin > w.ymax) continue;
    const std::uint32_t colour = pen_colour(b.pen, look_.dark);
    // Steps times pixels per step, halved. A width of 0 gives 0 here, which the canvas draws at
    // its least width.
    const double half = look_.widthSteps[pen] * view_.scale / 2;
    for (std::uint32_t i = b.first; i < b.first + b.count; ++i) {
      const Segment& s = page_->segments[i];
      if (std::max(s.x0, s.x1) < w.xmin || std::min(s.x0, s.x1) > w.xmax || std::max(s.y0, s.y1) < w.ymin ||
          std::min(s.y0, s.y1) > w.ymax)
        continue;
      canvas_->line(view_.column(s.x0), view_.row(s.y0), view_.column(s.x1), view_.row(s.y1), half, colour, top,
                    bottom);
      ++drawn;
    }
  }
  return drawn;
}

int draw_threads() {
  static const int n = std::min(paint::all_cores(), kMaxDrawThreads);
  return n;
}

void draw_page(const ViewPage& page, const ViewTransform& view, const ViewLook& look, Canvas& canvas) {
  PageDrawing d;
  d.start(page, view, look, canvas);
  // The deadline never comes, so one call finishes the page.
  d.draw([] { return false; });
}

void stand_in(Canvas& out, const Canvas& from, const ViewTransform& fromView, const ViewTransform& toView,
              std::uint32_t ground) {
  // Source pixels per target pixel: zooming in from scale 1 to 2 gives 0.5, so each source pixel
  // is repeated about twice.
  const double k = fromView.scale / toView.scale;
  // Starts from the centre of the first target pixel, taken through plot coordinates into the old
  // picture. Later pixels just add k.
  const double c0 = fromView.column(toView.x(0.5)), r0 = fromView.row(toView.y(0.5));
  // The source column is the same for every row, so it is worked out once; -1 marks columns the
  // old picture does not cover.
  std::vector<int> columns(static_cast<std::size_t>(out.width()));
  for (int c = 0; c < out.width(); ++c) {
    const double f = std::floor(c0 + c * k);
    columns[static_cast<std::size_t>(c)] = f >= 0 && f < from.width() ? static_cast<int>(f) : -1;
  }
  for (int r = 0; r < out.height(); ++r) {
    const double f = std::floor(r0 + r * k);
    const int row = f >= 0 && f < from.height() ? static_cast<int>(f) : -1;
    for (int c = 0; c < out.width(); ++c) {
      const int column = columns[static_cast<std::size_t>(c)];
      out.set(c, r, row >= 0 && column >= 0 ? from.pixel(column, row) : ground);
    }
  }
}

int status_rows(int scale) { return kStatusRows * scale; }

// Worked from the right: at width 640 and scale 1, a zoom text 32 pixels wide starts at 602,
// leaving a room of 572. A message of 200 reserves 224 with its gap, so the position may take 348.
// If it needs 300, the message starts at 330 and has 248 pixels.
std::array<StatusPiece, 3> status_pieces(int width, const StatusText& text, int scale) {
  const int margin = 6 * scale;
  const int gap = 3 * platform::kCharWidth * scale;
  StatusPiece zoom{.column = 0, .text = elided(text.zoom, width - 2 * margin, scale)};
  zoom.column = width - margin - text_width(zoom.text, scale);
  // The message, the newest thing to read, goes first: the position gives way to it.
  const int room = zoom.column - gap - margin;
  const int messageWidth = text.message.empty() ? 0 : std::min(text_width(text.message, scale), room) + gap;
  const StatusPiece position{.column = margin, .text = elided(text.position, room - messageWidth, scale)};
  StatusPiece message{.column = margin + (position.text.empty() ? 0 : text_width(position.text, scale) + gap),
                      .text = {}};
  message.text = elided(text.message, zoom.column - gap - message.column, scale);
  return {position, message, zoom};
}

void draw_status(Canvas& canvas, const StatusText& text, bool dark, int scale) {
  const int rows = status_rows(scale);
  const int top = canvas.height() - rows;
  canvas.fill(0, top, canvas.width(), rows, dark ? 0x000000 : 0xE8E8E8, 230);
  const std::uint32_t ink = dark ? 0xE0E0E0 : 0x202020;
  const int row = top + (rows - platform::kCharHeight * scale) / 2;
  for (const auto& piece : status_pieces(canvas.width(), text, scale)) draw_text(canvas, piece.column, row, piece.text, ink, scale);
}

std::string position_text(std::int32_t x, std::int32_t y, std::int32_t stepsPerInch) {
  // At 1016 steps per inch a step is 0.025 mm, so x = 400 reads 10.00 mm. The lower limit of 1
  // prevents a division by zero.
  const double perStep = 25.4 / std::max(1, stepsPerInch);
  char buf[128];
  std::snprintf(buf, sizeof buf, "X %.2f mm  Y %.2f mm   (%d, %d steps)", x * perStep, y * perStep, x, y);
  return buf;
}

void draw_legend(Canvas& canvas, const ViewPage& page, const ViewLook& look, int scale) {
  const int rowHeight = 18 * scale;
  const int width = 19 * platform::kCharWidth * scale;
  int entries = 0;
  // Counted first because the background must be filled before the rows and its height depends on
  // them. Pen 0 is left out.
  for (int pen = 1; pen < kViewPens; ++pen) entries += page.vectors[static_cast<std::size_t>(pen)] > 0;
  if (entries == 0) return;
  const int left = canvas.width() - width - 8 * scale, top = 8 * scale;
  canvas.fill(left, top, width, entries * rowHeight + 6 * scale, look.dark ? 0x000000 : 0xF4F4F4, 210);
  const std::uint32_t ink = look.dark ? 0xE0E0E0 : 0x202020;
  int row = top + 3 * scale;
  for (int pen = 1; pen < kViewPens; ++pen) {
    const auto p = static_cast<std::size_t>(pen);
    if (page.vectors[p] == 0) continue;
    // A hidden pen keeps its row, with an empty dashed box and grey text, so the legend's layout
    // does not change when pens are switched.
    const bool on = look.shown[p];
    const int box = left + 4 * scale;
    canvas.fill(box, row + 3 * scale, 22 * scale, 12 * scale, on ? pen_colour(pen, look.dark) : ground_colour(look.dark));
    canvas.frame(box, row + 3 * scale, box + 22 * scale - 1, row + 15 * scale - 1, ink, !on);
    const std::string label = std::to_string(pen) + "  " + std::to_string(page.vectors[p]) + (on ? "" : " off");
    draw_text(canvas, left + 32 * scale, row + scale, label, on ? ink : 0x909090, scale);
    row += rowHeight;
  }
}

}  // namespace preview
