// The viewer's pictures: a page drawn from its segments in the view (in slices, so a large
// page stays responsive), and what is drawn over it: the status line, the pen legend and the
// rubber band.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "preview/view_canvas.h"
#include "preview/view_page.h"
#include "preview/view_transform.h"

namespace preview {

constexpr int kStatusRows = 20;

struct ViewLook {
  bool dark = false;
  std::array<bool, kViewPens> shown{true, true, true, true, true, true, true, true, true};
  // Pen widths in steps; 0 draws one pixel wide at any zoom.
  std::array<double, kViewPens> widthSteps{};
  bool operator==(const ViewLook&) const = default;
};

// The colours of output pens 0 to 8 and of the ground.
std::uint32_t pen_colour(int pen, bool dark);
std::uint32_t ground_colour(bool dark);

// Draws the page's blocks from `next` on until `budget` says stop; the block to go on with,
// or the number of blocks when the page is complete. A fresh drawing starts with clear().
class PageDrawing {
 public:
  void start(const ViewPage& page, const ViewTransform& view, const ViewLook& look, Canvas& canvas);
  // Draws until the deadline test answers true (it is asked every few blocks); true when done.
  template <typename Deadline>
  bool draw(Deadline&& over) {
    while (next_ < page_->blocks.size()) {
      for (int i = 0; i < 16 && next_ < page_->blocks.size(); ++i) draw_block(page_->blocks[next_++]);
      if (next_ < page_->blocks.size() && over()) return false;
    }
    return true;
  }
  bool done() const { return page_ == nullptr || next_ >= page_->blocks.size(); }
  std::size_t drawn_segments() const { return drawnSegments_; }

 private:
  void draw_block(const SegmentBlock& b);

  const ViewPage* page_ = nullptr;
  ViewTransform view_;
  ViewLook look_;
  Canvas* canvas_ = nullptr;
  PlotBox window_;
  std::size_t next_ = 0;
  std::size_t drawnSegments_ = 0;
};

// The whole page at once.
void draw_page(const ViewPage& page, const ViewTransform& view, const ViewLook& look, Canvas& canvas);

// The picture `from` drawn in view `fromView`, moved and scaled to `toView` at the size of
// `out` as it is (nearest pixel; the ground where it has nothing).
void stand_in(Canvas& out, const Canvas& from, const ViewTransform& fromView, const ViewTransform& toView,
              std::uint32_t ground);

// What the status line says.
struct StatusText {
  std::string position;  // cursor in mm and steps, or empty when the cursor is outside
  std::string message;   // the last thing done (saved files, errors)
  std::string zoom;
};
void draw_status(Canvas& canvas, const StatusText& text, bool dark);
// The cursor's plot point in millimetres and steps.
std::string position_text(std::int32_t x, std::int32_t y, std::int32_t stepsPerInch);
// The legend in the top right corner: colour, pen number and vectors of every pen with any.
void draw_legend(Canvas& canvas, const ViewPage& page, const ViewLook& look);

}  // namespace preview
