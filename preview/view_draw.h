// The viewer's pictures: a page drawn from its segments in the view (in slices, so a large
// page stays responsive), and what is drawn over it: the status line, the pen legend and the
// rubber band.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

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

// Bands of the picture drawn at the same time: as many as the machine has cores, at most 16;
// the picture has up to kBandsPerThread times as many bands, of at least kBandRows rows.
constexpr int kMaxDrawThreads = 16;
constexpr int kBandsPerThread = 3;
constexpr int kBandRows = 32;
int draw_threads();
// Blocks drawn between two looks at the deadline.
constexpr std::size_t kChunkBlocks = 16;

// Draws the page's blocks from `next` on until `budget` says stop; the block to go on with,
// or the number of blocks when the page is complete. A fresh drawing starts with clear().
class PageDrawing {
 public:
  void start(const ViewPage& page, const ViewTransform& view, const ViewLook& look, Canvas& canvas);
  // Draws until the deadline test answers true (it is asked every few blocks); true when done.
  // The picture is cut into more bands of rows than there are threads; each thread takes the
  // next band not yet taken and draws it as far as it gets, so a band of many lines does not
  // hold up the others. The deadline is asked from all of them; a thread that meets it stops.
  template <typename Deadline>
  bool draw(const Deadline& over) {
    if (done()) return true;
    std::atomic<std::size_t> next{0};
    const auto work = [this, &over, &next] {
      for (std::size_t b = next++; b < bands_.size(); b = next++)
        if (!draw_band(b, over)) return;
    };
    {
      std::vector<std::jthread> helpers;
      for (int t = 1; t < std::min(draw_threads(), static_cast<int>(bands_.size())); ++t) helpers.emplace_back(work);
      work();
    }
    return done();
  }
  bool done() const;
  // Lines drawn, once for each band they reach into.
  std::size_t drawn_segments() const;

 private:
  struct Band {
    int top = 0;
    int bottom = 0;
    std::size_t next = 0;  // the next block
    std::size_t drawn = 0;
  };
  // False when the deadline came first.
  template <typename Deadline>
  bool draw_band(std::size_t b, const Deadline& over) {
    Band& band = bands_[b];
    while (band.next < page_->blocks.size()) {
      const std::size_t last = std::min(page_->blocks.size(), band.next + kChunkBlocks);
      band.drawn += draw_blocks(band.next, last, band.top, band.bottom);
      band.next = last;
      if (band.next < page_->blocks.size() && over()) return false;
    }
    return true;
  }
  // The blocks from first to last into the rows from top up to bottom; lines drawn.
  std::size_t draw_blocks(std::size_t first, std::size_t last, int top, int bottom) const;

  const ViewPage* page_ = nullptr;
  ViewTransform view_;
  ViewLook look_;
  Canvas* canvas_ = nullptr;
  double margin_ = 0;  // steps around the window that a line can still reach into it from
  std::vector<Band> bands_;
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
// The height of the status line at a text scale (kStatusRows at 1).
int status_rows(int scale);
// Where the status line puts its pieces on one line at any width: the position at the left,
// the message after it, the zoom at the right end; each is cut ("...") to the room it has, the
// position before the message, so that none ever runs into another.
struct StatusPiece {
  int column = 0;
  std::string text;
};
std::array<StatusPiece, 3> status_pieces(int width, const StatusText& text, int scale);
void draw_status(Canvas& canvas, const StatusText& text, bool dark, int scale = 1);
// The cursor's plot point in millimetres and steps.
std::string position_text(std::int32_t x, std::int32_t y, std::int32_t stepsPerInch);
// The legend in the top right corner: colour, pen number and vectors of every pen with any.
void draw_legend(Canvas& canvas, const ViewPage& page, const ViewLook& look, int scale = 1);

}  // namespace preview
