// Zoom, mouse and screen save: after a page is drawn the left button drags a 4 : 3 rubber band
// to zoom into, the right button steps back one view, the middle button shows the whole page,
// F1 saves the view as a PCI file SCREEN.001 to SCREEN.999 and Esc leaves the page.

#include "preview/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/console.h"
#include "core/rounding.h"
#include "core/run_options.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/pending_name.h"
#include "record/extents.h"

namespace preview {
namespace {

constexpr float kProportion = 1.33333f;  // width to height of the screen
constexpr int kMaxShots = 999;
constexpr int kProgressEntry = 1;
constexpr int kWarningEntry = 2;
constexpr int kBandEntry = 10;
// The message line is the 16 pixel rows 464 to 479, the bottom of a 640 x 480 screen.
constexpr int kMessageTop = 464;

const platform::CursorShape kArrow{
    1, 1,
    {0xFFFF, 0xBFFF, 0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x87FF, 0x93FF, 0xBBFF, 0xF9FF, 0xFDFF,
     0xFCFF, 0xFFFF},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7800, 0x6C00, 0x4400, 0x0600, 0x0200,
     0x0300, 0x0000},
};
const platform::CursorShape kQuestionMark{
    7, 7,
    {0xF83F, 0xF01F, 0xE7CF, 0xE7CF, 0xFFCF, 0xFFCF, 0xFF9F, 0xFF3F, 0xFE7F, 0xFCFF, 0xFCFF, 0xFCFF, 0xFFFF, 0xFFFF,
     0xFCFF, 0xFCFF},
    {0x07C0, 0x0FE0, 0x1830, 0x1830, 0x0030, 0x0030, 0x0060, 0x00C0, 0x0180, 0x0300, 0x0300, 0x0300, 0x0000, 0x0000,
     0x0300, 0x0300},
};

platform::GraphicsScreen& device(ScreenContext& ctx) { return *ctx.screen.device; }

// Zero counts as positive, so band_corner still has a direction when the pointer is level with the
// anchor.
int sign(int v) { return v >= 0 ? 1 : -1; }

// Waits until every button is up (or the window is gone).
void wait_release(platform::GraphicsScreen& g) {
  // Without the test for a closed window the loop could wait for a release that never comes.
  while (!g.closed() && g.mouse().buttons != 0) {
  }
}

// A message that waits for a key; the message line is saved before and restored after.
void pause_with(ScreenContext& ctx, std::string_view text) {
  warning_tone(ctx);
  PIXSAV(ctx);
  show_message(ctx, kWarningEntry, text);
  device(ctx).read_key();
  PIXRES(ctx);
}

std::string three_digits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// The message of a file that cannot be opened or named; the number stays used.
void open_error(ScreenContext& ctx, const std::string& digits) {
  // Expects the message line saved by PIXSAV beforehand, since it ends by restoring it, and leaves
  // the cursor shown for the return to the mouse loop.
  auto& g = device(ctx);
  show_message(ctx, kWarningEntry, "Open error file .\\SCREEN." + digits + " - press any key to continue...");
  warning_tone(ctx);
  g.read_key();
  PIXRES(ctx);
  g.show_cursor();
}

// The view as a PCI file SCREEN.nnn in the current folder.
void save_view(ScreenContext& ctx, const render::Page& page) {
  auto& s = ctx.screen;
  auto& g = device(ctx);
  g.hide_cursor();
  PIXSAV(ctx);
  // Counted before anything can fail, so a failed save uses up its number. The call after shot 999
  // makes it 1000 and brings the message; from then on MSUBR ignores F1.
  ++s.shots;
  if (s.shots > kMaxShots) {
    warning_tone(ctx);
    show_message(ctx, kWarningEntry, "Incredible.  You've just gone beyond the limit of 999 shots - press any key...");
    g.read_key();
    PIXRES(ctx);
    g.show_cursor();
    return;
  }
  const std::string digits = three_digits(s.shots);
  const std::string name = "SCREEN." + digits;
  // Written under a hidden name and renamed over an earlier file only when whole; never over
  // the plot file the run was started with.
  if (platform::same_file(name, ctx.options.inputFilePath) || !ctx.output.open_pending(name, true)) {
    open_error(ctx, digits);
    return;
  }
  show_message(ctx, kProgressEntry, "Writing PCI format file .\\SCREEN." + digits);
  const record::Extents window{.xmin = s.view.xmin, .xmax = s.view.xmax, .ymin = s.view.ymin, .ymax = s.view.ymax};
  // The callback reports a write error while the save is still running and puts the message line
  // back itself. The return value decides below whether the file gets its name.
  const bool written = save_view_pci(ctx, window, page, [&] {
    PIXRES(ctx);
    warning_tone(ctx);
    show_message(ctx, kWarningEntry, "Write error output file - press any key to continue...");
    g.read_key();
    PIXRES(ctx);
  });
  // A file cut off by a write error would read as a complete but wrong view: it never gets the
  // name. A name that cannot be given is an open error of the file.
  if (!written) {
    ctx.output.discard();
  } else if (ctx.output.commit() != 0) {
    // Takes the progress message away before the error message is written on the same line.
    PIXRES(ctx);
    open_error(ctx, digits);
    return;
  }
  PIXRES(ctx);
  g.show_cursor();
  g.click();
}

}  // namespace

void warning_tone(ScreenContext& ctx) { device(ctx).tone(200, 150); }

// The entry is an index into the colour map, and one outside it throws through at(). The text goes
// on the last text row from column 0.
void show_message(ScreenContext& ctx, int entry, std::string_view text) {
  auto& s = ctx.screen;
  auto& screen = device(ctx).pixels();
  screen.set_colour(s.colourMap.at(static_cast<std::size_t>(entry)));
  screen.text(0, s.textRows - 1, text);
}

void MCURS0(ScreenContext& ctx) { device(ctx).define_cursor(kArrow); }
void MCURS1(ScreenContext& ctx) { device(ctx).define_cursor(kQuestionMark); }

// Keeps the message line row by row: row 465, column 10 goes to index 1 * 640 + 10 = 650. There is
// one buffer, so a second save replaces the first.
void PIXSAV(ScreenContext& ctx) {
  auto& s = ctx.screen;
  const auto& screen = device(ctx).pixels();
  for (int row = kMessageTop + 15; row >= kMessageTop; --row)
    for (int column = 0; column < 640; ++column)
      s.messageLine.at(static_cast<std::size_t>((row - kMessageTop) * 640 + column)) =
          static_cast<std::uint16_t>(screen.pixel(column, row));
}

// The buffer is not changed, so restoring twice after one save does no harm, as save_view does
// after a write error.
void PIXRES(ScreenContext& ctx) {
  auto& s = ctx.screen;
  auto& screen = device(ctx).pixels();
  for (int row = kMessageTop + 15; row >= kMessageTop; --row)
    for (int column = 0; column < 640; ++column)
      screen.set_pixel(column, row, s.messageLine.at(static_cast<std::size_t>((row - kMessageTop) * 640 + column)));
}

// Stretches the side that is too short for 4 : 3, so the corner can lie beyond the pointer and
// even off the screen. From (100, 100), a pointer at (180, 200) has the ratio 0.8 and gives (233,
// 200); one at (300, 150) has the ratio 4 and gives (300, 250).
Corner band_corner(int c0, int r0, int c1, int r1) {
  const int dc = std::abs(c1 - c0), dr = std::abs(r1 - r0);
  // The test for equal rows comes first to avoid a division by zero. A pointer on the anchor
  // itself gives the anchor back through the other branch.
  if (r1 != r0 && static_cast<double>(dc) / dr <= static_cast<double>(kProportion)) {
    c1 = static_cast<int>(c0 + static_cast<double>(sign(c1 - c0)) * dr * static_cast<double>(kProportion));
  } else {
    r1 = static_cast<int>(r0 - static_cast<double>(sign(r0 - r1)) * dc / static_cast<double>(kProportion));
  }
  return {c1, r1};
}

// Moves the band from its old corner (q, p) to (c1, r1) in the order restore, save, draw. With
// erase it stops after the restore.
void RBAND(ScreenContext& ctx, int c0, int r0, int c1, int r1, int q, int p, bool erase) {
  if (!erase && c1 == q && r1 == p) return;
  auto& s = ctx.screen;
  auto& screen = device(ctx).pixels();
  const int lastColumn = s.lastColumn, lastRow = s.lastRow;
  // The fixed 640 and 480 limit the coordinates beside the screen's own last column and row,
  // whatever those are. Pixels of the band outside are skipped, so a band that leaves the screen
  // keeps its visible part.
  auto column_ok = [&](int c) { return c >= 0 && c <= lastColumn && c < 640; };
  auto row_ok = [&](int r) { return r >= 0 && r <= lastRow && r < 480; };
  // Every second pixel from the anchor toward the corner, the anchor always included.
  auto walk = [](int from, int to, auto&& visit) {
    // When both ends are equal the step is -2 and the anchor is visited once. From 10 to 15 the
    // walk visits 10, 12 and 14, and it visits the same pixels when the band is taken away.
    const int step = to > from ? 2 : -2;
    for (int v = from; step > 0 ? v <= to : v >= to; v += step) visit(v);
  };
  auto at = [](auto& saved, int i) -> std::uint16_t& { return saved.at(static_cast<std::size_t>(i)); };

  // The old band must go first, or the save below would take band pixels for the picture where the
  // two bands cross.
  walk(c0, q, [&](int x) {
    if (!column_ok(x)) return;
    if (row_ok(r0)) screen.set_pixel(x, r0, at(s.bandTop, x));
    if (row_ok(p)) screen.set_pixel(x, p, at(s.bandBottom, x));
  });
  walk(r0, p, [&](int y) {
    if (!row_ok(y)) return;
    if (column_ok(c0)) screen.set_pixel(c0, y, at(s.bandLeft, y));
    if (column_ok(q)) screen.set_pixel(q, y, at(s.bandRight, y));
  });
  if (erase) return;

  // All four sides are saved before one is drawn. They share corner pixels, and a side drawn early
  // would put the band colour into the saves of the others.
  walk(c0, c1, [&](int x) {
    if (!column_ok(x)) return;
    if (row_ok(r0)) at(s.bandTop, x) = static_cast<std::uint16_t>(screen.pixel(x, r0));
    if (row_ok(r1)) at(s.bandBottom, x) = static_cast<std::uint16_t>(screen.pixel(x, r1));
  });
  walk(r0, r1, [&](int y) {
    if (!row_ok(y)) return;
    if (column_ok(c0)) at(s.bandLeft, y) = static_cast<std::uint16_t>(screen.pixel(c0, y));
    if (column_ok(c1)) at(s.bandRight, y) = static_cast<std::uint16_t>(screen.pixel(c1, y));
  });
  const int colour = s.colourMap.at(kBandEntry);
  walk(c0, c1, [&](int x) {
    if (!column_ok(x)) return;
    if (row_ok(r0)) screen.set_pixel(x, r0, colour);
    if (row_ok(r1)) screen.set_pixel(x, r1, colour);
  });
  walk(r0, r1, [&](int y) {
    if (!row_ok(y)) return;
    if (column_ok(c0)) screen.set_pixel(c0, y, colour);
    if (column_ok(c1)) screen.set_pixel(c1, y, colour);
  });
}

// Returns true when the page is to be left, on Esc during the drag or a closed window while
// waiting for the answer. Otherwise cancelled tells whether s.view has the new window or is
// unchanged.
bool MWND(ScreenContext& ctx, int anchorColumn, int anchorRow, bool& cancelled) {
  auto& s = ctx.screen;
  auto& g = device(ctx);
  cancelled = false;
  const int c0 = anchorColumn, r0 = anchorRow;
  int q = c0, p = r0;
  // The first RBAND call restores a band that was never drawn, with both corners on the anchor.
  // The four saves therefore have to hold the anchor's own colour, or a pixel of an earlier band
  // would appear there.
  const auto anchorColour = static_cast<std::uint16_t>(g.pixels().pixel(c0, r0));
  if (c0 >= 0 && c0 < 640) s.bandTop.at(static_cast<std::size_t>(c0)) = s.bandBottom.at(static_cast<std::size_t>(c0)) = anchorColour;
  if (r0 >= 0 && r0 < 480) s.bandLeft.at(static_cast<std::size_t>(r0)) = s.bandRight.at(static_cast<std::size_t>(r0)) = anchorColour;

  for (;;) {
    const platform::InputState m = g.mouse();
    const Corner corner = band_corner(c0, r0, m.column, m.row);
    RBAND(ctx, c0, r0, corner.column, corner.row, q, p, false);
    q = corner.column;
    p = corner.row;
    if (g.escape_pressed()) return true;
    // The drag lasts while the left button alone is down; a release or an additional button ends
    // it.
    if (m.buttons != platform::kLeftButton) break;
  }

  // The two corners in plotter steps of the view.
  const ViewWindow& v = s.view;
  const double w = static_cast<double>(v.xmax) - v.xmin, h = static_cast<double>(v.ymax) - v.ymin;
  // Column 0 is xmin and column 639 is xmax: in a view from 1000 to 7390, column 100 gives 6390 *
  // 100 / 639 + 1000 = 2000. Rows count downward, so row 479 is ymin and row 0 is ymax.
  auto step_x = [&](int c) { return core::truncate_symmetric(w * c / 639 + v.xmin); };
  auto step_y = [&](int r) { return core::truncate_symmetric(h * (479 - r) / 479 + v.ymin); };
  const std::int32_t xa = step_x(c0), xb = step_x(q), ya = step_y(r0), yb = step_y(p);
  // MSUBR has already raised zoomLevel, so this is the slot of the new view. After a cancel the
  // level goes back and the next zoom overwrites the slot.
  ViewWindow& entry = s.zoomStack.at(static_cast<std::size_t>(s.zoomLevel - 1));
  // Sorted, so the band may be dragged in any direction.
  entry = {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};

  bool erased = false;
  // The selection waits for an answer: left accepts it, right cancels it, and another button asks
  // again.
  for (;;) {
    MCURS1(ctx);
    g.show_cursor();
    int buttons = 0;
    while (buttons == 0) {
      if (g.closed()) return true;
      buttons = g.mouse().buttons;
    }
    g.wait_second();
    g.hide_cursor();
    MCURS0(ctx);
    if (buttons == platform::kLeftButton) break;
    if (buttons == platform::kRightButton) {
      cancelled = true;
      RBAND(ctx, c0, r0, q, p, q, p, true);
      erased = true;
      break;
    }
  }
  wait_release(g);
  // A click without a drag gives equal columns and so a view of no width.
  if (entry.xmin == entry.xmax) {
    cancelled = true;
    // The band of a selection that comes to nothing goes, as after a right click.
    if (!erased) RBAND(ctx, c0, r0, q, p, q, p, true);
  }
  if (!cancelled) s.view = entry;
  return false;
}

// Handles keys and mouse until the picture has to change or the page is left. The answer tells the
// caller which, and before a redraw the screen is already cleared.
Answer MSUBR(ScreenContext& ctx, const render::Page& page) {
  auto& s = ctx.screen;
  auto& g = device(ctx);
  for (;;) {
    g.show_cursor();
    for (bool again = true; again;) {
      const platform::InputState m = g.mouse();
      if (g.key_waiting()) {
        const int key = g.read_key();
        if (key == platform::kEscape) {
          g.hide_cursor();
          return Answer::Leave;
        }
        // The count 999 is let through, so that save_view can give its message about the limit
        // once.
        if (key == platform::kF1 && s.shots <= kMaxShots) save_view(ctx, page);
      }
      switch (m.buttons) {
        case platform::kLeftButton: {
          g.hide_cursor();
          // Raised before MWND, which files the new window under this level; both ways of giving
          // up below lower it again.
          ++s.zoomLevel;
          if (s.zoomLevel > kZoomLevels) {
            pause_with(ctx, "Number of zooms too large, select initial image or last zoom - press any key...");
            --s.zoomLevel;
            again = false;
            break;
          }
          bool cancelled = false;
          if (MWND(ctx, m.column, m.row, cancelled)) return Answer::Leave;
          if (cancelled) {
            s.zoomLevel = std::max(1, s.zoomLevel - 1);
            again = false;
            break;
          }
          g.pixels().clear();
          return Answer::Redraw;
        }
        case platform::kRightButton:
          wait_release(g);
          g.hide_cursor();
          // Level 1 has no earlier view, so there is only a click. The break leaves the switch,
          // and the mouse loop goes on.
          if (s.zoomLevel == 1) {
            g.click();
            g.show_cursor();
            break;
          }
          --s.zoomLevel;
          // From level 3 the step goes to level 2, whose view is in slot 1. Arriving at level 1 is
          // answered as PageView, as with the middle button.
          s.view = s.zoomStack.at(static_cast<std::size_t>(s.zoomLevel - 1));
          g.pixels().clear();
          return s.zoomLevel == 1 ? Answer::PageView : Answer::Redraw;
        case platform::kMiddleButton:
          wait_release(g);
          g.hide_cursor();
          if (s.zoomLevel == 1) {
            g.click();
            g.show_cursor();
            break;
          }
          // Drops all zooms at once. s.view is not changed here, so the caller has to act on
          // PageView.
          s.zoomLevel = 1;
          g.pixels().clear();
          return Answer::PageView;
        default: break;
      }
    }
  }
}

}  // namespace preview
