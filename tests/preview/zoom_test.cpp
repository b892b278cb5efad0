// Zoom, mouse and screen save driven by input scripts: the 4 : 3 rubber band, zoom in, back one
// view, page view, cancelled selections, Esc while dragging, the zoom limit, F1 and its limits.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "preview/zoom.h"
#include "state/run_context.h"
#include "tests/preview/preview_fixture.h"

namespace {

using preview::ViewWindow;
using support::at;
using support::drag;
using support::draw;
using support::move;
using support::pen;
using support::PreviewRun;

// Colour index of the origin marker. The plots drawn in these tests use pens 1 to 3, so a count of
// zero for this index means that no marker was drawn.
constexpr int kMarkerColour = 8;

// Counts one colour in rows 464 to 479, the strip where messages appear, by starting at index 464
// * 640 of the row-by-row screen. On the page view the diagonal of the usual test page puts about
// 21 pixels of colour 2 there (16 rows at 639/479 columns each), so tests that expect a message
// ask for more than 100.
int message_row_pixels(const std::vector<std::uint8_t>& indices, int colour) {
  int n = 0;
  for (std::size_t i = 464 * 640; i < indices.size(); ++i) n += indices[i] == colour;
  return n;
}

// A page of one plotter step per pixel with a diagonal in pen 2 and a frame in pen 3.
void one_step_per_pixel(PreviewRun& run) {
  // Shown with the page window 0, 0, 639, 479, column equals x and row equals 479 - y, so an
  // expected view can be worked out from the pixels of a drag. The frame is drawn after the
  // diagonal and covers its ends, so those corners have colour 3.
  run.records({pen(2), move(0, 0), draw(639, 479), pen(3), move(0, 0), draw(639, 0), draw(639, 479), draw(0, 479),
               draw(0, 0)});
}

// The side that is longer in 4 : 3 terms is kept and the other is computed from the anchor. 200
// columns need 200 * 3 / 4 = 150 rows, so row 250; 200 rows need 200 * 4 / 3 = 266 columns, cut to
// a whole number, so column 366. Upwards the band takes one row more: 200 columns from row 300 end
// at row 149. A level drag counts as upward, so 100 columns from row 100 end at row 24.
TEST(RubberBand, CornerKeepsTheScreenProportion) {
  const struct {
    const char* name;
    int c0, r0, c1, r1, column, row;
  } cases[] = {
      {"wide drag sets the height", 100, 100, 300, 150, 300, 250},
      {"tall drag sets the width", 100, 100, 110, 300, 366, 300},
      {"horizontal drag grows upward", 100, 100, 200, 100, 200, 24},
      {"drag to the upper left", 300, 300, 100, 280, 100, 149},
      {"no movement", 50, 60, 50, 60, 50, 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto corner = preview::band_corner(c.c0, c.r0, c.c1, c.r1);
    EXPECT_EQ(corner.column, c.column);
    EXPECT_EQ(corner.row, c.row);
  }
}

TEST(RubberBand, RestoresExactlyWhatItChangedAndStaysOnTheScreen) {
  PreviewRun run;
  ASSERT_EQ(run.open(""), std::nullopt);
  auto& screen = run.screen().pixels();
  // Random content shows up a pixel restored from the wrong place, and the fixed seed gives the
  // same screen on each run.
  std::mt19937 random(7);
  for (int r = 0; r < 480; ++r)
    for (int c = 0; c < 640; ++c) screen.set_pixel(c, r, static_cast<int>(random() % 16));
  const std::vector<std::uint8_t> before = screen.indices();

  // The corners return to the anchor, change sides and lie far outside 640 x 480, so both drawing
  // and restoring have to clip the band at each border.
  const struct {
    int c0, r0;
    std::vector<std::pair<int, int>> corners;
  } cases[] = {
      {320, 240, {{400, 300}, {500, 100}, {100, 400}, {320, 240}, {639, 479}}},
      {0, 0, {{700, -30}, {-100, 600}, {1278, 959}}},
      {639, 479, {{-1, -1}, {5000, -4000}, {600, 470}}},
      {600, 50, {{1000, 350}, {600, -250}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.c0) + "," + std::to_string(c.r0));
    auto& s = run.ctx.screen;
    const auto anchor = static_cast<std::uint16_t>(screen.pixel(c.c0, c.r0));
    // The first call names the anchor itself as the previous corner, so the saved edges must
    // already hold the pixel under it. Top and bottom edges are indexed by column, left and right
    // edges by row.
    s.bandTop.at(static_cast<std::size_t>(c.c0)) = s.bandBottom.at(static_cast<std::size_t>(c.c0)) = anchor;
    s.bandLeft.at(static_cast<std::size_t>(c.r0)) = s.bandRight.at(static_cast<std::size_t>(c.r0)) = anchor;
    // The corner of the band now on the screen. Each call must get the corner passed to the call
    // before it, otherwise RBAND would restore pixels along the wrong edges.
    int q = c.c0, p = c.r0;
    for (const auto& [x, y] : c.corners) {
      preview::RBAND(run.ctx, c.c0, c.r0, x, y, q, p, false);
      q = x;
      p = y;
    }
    // The band has to be visible here, or the comparison after the erasing call would prove
    // nothing.
    EXPECT_NE(screen.indices(), before);
    // With the last argument true the old band is taken away and no new one is drawn, so the full
    // screen must match the copy taken before the first call.
    preview::RBAND(run.ctx, c.c0, c.r0, q, p, q, p, true);
    EXPECT_EQ(screen.indices(), before);
  }
}

// The rectangle is 10 columns by 6 rows, which is not 4 : 3: RBAND draws the corner it is given,
// and the proportion is the work of band_corner. Lit pixels have an even sum of column and row
// here, such as (20, 12), while (20, 13) stays dark. (15, 13) has an even sum too but lies inside,
// so it shows that only the edges are drawn.
TEST(RubberBand, DotsEverySecondPixelInTheBandColour) {
  PreviewRun run;
  ASSERT_EQ(run.open(""), std::nullopt);
  preview::RBAND(run.ctx, 10, 10, 20, 16, 10, 10, false);
  const auto& screen = run.screen().pixels();
  EXPECT_EQ(screen.pixel(10, 10), 15);
  EXPECT_EQ(screen.pixel(11, 10), 0);
  EXPECT_EQ(screen.pixel(20, 16), 15);
  EXPECT_EQ(screen.pixel(14, 16), 15);
  EXPECT_EQ(screen.pixel(20, 12), 15);
  EXPECT_EQ(screen.pixel(20, 13), 0);
  EXPECT_EQ(screen.pixel(15, 13), 0);
}

// Each view is the corner from band_corner turned into plot steps, with rows counted from the
// bottom. For the wide drag, rows 100 and 250 become y 379 and 229, and columns 100 and 300 are x
// unchanged.
TEST(Zoom, DragsGiveTheViewsOfTheirCorners) {
  const struct {
    const char* name;
    int c0, r0, c1, r1;
    ViewWindow want;
  } cases[] = {
      {"wide drag", 100, 100, 300, 150, {100, 229, 300, 379}},
      {"tall drag", 100, 100, 110, 300, {100, 179, 366, 379}},
      {"drag to the upper left", 300, 300, 100, 280, {100, 179, 300, 330}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRun run;
    one_step_per_pixel(run);
    int t = 100;
    // drag advances t past the whole gesture, including the confirming click, so the Esc that
    // follows is timed after the zoom.
    std::string script = drag(t, c.c0, c.r0, c.c1, c.r1);
    script += at(t, "key esc");
    ASSERT_EQ(run.open(script), std::nullopt);
    ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
    EXPECT_EQ(run.ctx.screen.zoomLevel, 2);
    EXPECT_EQ(run.ctx.screen.view, c.want);
    // The stack is indexed from 0 and the level counts from 1, so level 2 is kept in entry 1.
    EXPECT_EQ(run.ctx.screen.zoomStack[1], c.want);
  }
}

TEST(Zoom, ZoomedViewShowsTheSelectedPartAcrossTheScreen) {
  PreviewRun run;
  one_step_per_pixel(run);
  int t = 100;
  // Upper right quarter: (320, 0) to (639, 239) on the screen, steps 320..639 x 240..479.
  std::string script = drag(t, 320, 240, 639, 0);
  script += at(t, "capture zoomed") + at(t + 100, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  // Rows 240 and 0 become y 479 - 240 = 239 and 479. The view is 319 steps wide and 240 high, so
  // the height sets the scale.
  EXPECT_EQ(run.ctx.screen.view, (ViewWindow{320, 239, 639, 479}));
  const auto& shot = run.capture(0);
  auto px = [&](int c, int r) { return shot[static_cast<std::size_t>(r * 640 + c)]; };
  // One scale for both axes, that of the height: 479 / 240 pixels per step. The frame's top
  // edge runs along the top row, its right edge lands in column 319 x 1.99583 = 637.
  EXPECT_EQ(px(0, 0), 3);
  EXPECT_EQ(px(637, 0), 3);
  EXPECT_EQ(px(637, 300), 3);
  EXPECT_EQ(px(638, 300), 0);
  EXPECT_EQ(run.count_of(shot, kMarkerColour), 0);  // no origin marker on a zoomed view
  EXPECT_GT(run.count_of(shot, 2), 300);              // the diagonal, twice as large
}

// Zooms twice into views that hold the plot origin, so a marker would show if drawn.
std::string two_zooms(int& t) {
  // The first drag is 179 rows high, which needs 179 * 4 / 3 = 238 columns and gives the view 0,
  // 0, 238, 179. The second is 279 rows high and 372 columns wide; in steps of the first view that
  // is 279 * 179 / 479 = 104 and 372 * 238 / 639 = 138, both cut to whole numbers.
  std::string s = drag(t, 0, 300, 200, 479);
  s += drag(t, 0, 200, 300, 479);
  return s;
}

TEST(Zoom, RightClickStepsBackOneViewAndTheMarkerComesBackOnlyOnThePageView) {
  PreviewRun run;
  one_step_per_pixel(run);
  run.records({move(150, 0), draw(150, 479)});  // inside level 2 only: levels 2 and 3 differ
  int t = 100;
  std::string script = two_zooms(t);
  // The captures stand between the right clicks, so they show levels 3, 2, 1 and then 1 again. A
  // time of 50 or more after each press leaves room for its release.
  script += at(t, "capture level3") + at(t + 50, "press right") + at(t + 80, "release right") +
            at(t + 200, "capture level2") + at(t + 250, "press right") + at(t + 280, "release right") +
            at(t + 400, "capture level1") + at(t + 450, "press right") + at(t + 480, "release right") +
            at(t + 600, "capture clicked") + at(t + 700, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  ASSERT_EQ(run.screen().captures().size(), 4u);
  // Stepping back lowers only the level: the views of levels 2 and 3 are still in the stack when
  // the run ends at level 1.
  EXPECT_EQ(run.ctx.screen.zoomStack[1], (ViewWindow{0, 0, 238, 179}));
  EXPECT_EQ(run.ctx.screen.zoomStack[2], (ViewWindow{0, 0, 138, 104}));
  EXPECT_EQ(run.count_of(run.capture(0), kMarkerColour), 0);
  EXPECT_EQ(run.count_of(run.capture(1), kMarkerColour), 0);
  // The line at x = 150 makes this hold for a reason that can be seen: level 3 ends at x 138,
  // level 2 at x 238.
  EXPECT_NE(run.capture(1), run.capture(0));
  EXPECT_GT(run.count_of(run.capture(2), kMarkerColour), 10);
  EXPECT_EQ(run.capture(3), run.capture(2));  // at level 1 a right click only clicks
  EXPECT_EQ(run.ctx.screen.zoomLevel, 1);
  EXPECT_EQ(run.ctx.screen.view, (ViewWindow{0, 0, 639, 479}));
}

TEST(Zoom, MiddleClickShowsThePageView) {
  PreviewRun run;
  one_step_per_pixel(run);
  int t = 100;
  // Must be built before two_zooms advances t, so that the capture at 50 shows the page ahead of
  // the first drag.
  std::string script = at(t - 50, "capture page");
  script += two_zooms(t);
  script += at(t, "press middle") + at(t + 30, "release middle") + at(t + 200, "capture back") +
            at(t + 300, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_EQ(run.ctx.screen.zoomLevel, 1);
  ASSERT_EQ(run.screen().captures().size(), 2u);
  // One middle click goes from level 3 straight to the page view, and the redrawn page has to
  // match the first one pixel for pixel, marker included.
  EXPECT_EQ(run.capture(1), run.capture(0));
}

// Without movement the band's corner is its anchor, and a view made from it would be zero steps
// wide.
TEST(Zoom, ClickWithoutMovingIsCancelledAndLeavesTheScreenAsItWas) {
  PreviewRun run;
  one_step_per_pixel(run);
  int t = 100;
  std::string script = at(50, "capture page");
  script += drag(t, 200, 200, 200, 200);
  script += at(t, "capture after") + at(t + 100, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_EQ(run.ctx.screen.zoomLevel, 1);
  EXPECT_EQ(run.ctx.screen.view, (ViewWindow{0, 0, 639, 479}));
  ASSERT_EQ(run.screen().captures().size(), 2u);
  EXPECT_EQ(run.capture(1), run.capture(0));
}

TEST(Zoom, RightClickOnTheConfirmationCancelsAndErasesTheBand) {
  PreviewRun run;
  one_step_per_pixel(run);
  int t = 100;
  std::string script = at(50, "capture page");
  // The last argument is the button that answers the confirmation; here it refuses the selection.
  script += drag(t, 100, 100, 300, 150, "right");
  script += at(t, "capture after") + at(t + 100, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_EQ(run.ctx.screen.zoomLevel, 1);
  EXPECT_EQ(run.ctx.screen.view, (ViewWindow{0, 0, 639, 479}));
  EXPECT_EQ(run.capture(1), run.capture(0));
}

TEST(Zoom, BandIsShownWhileTheConfirmationWaits) {
  PreviewRun run;
  one_step_per_pixel(run);
  // Written out instead of using drag, because the answer to the confirmation must be missing
  // while the capture is taken.
  const std::string script = at(100, "move 100 100") + at(120, "press left") + at(160, "move 300 150") +
                             at(200, "release left") + at(300, "capture waiting") + at(400, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);  // the end of the script leaves
  const auto& shot = run.capture(0);
  auto px = [&](int c, int r) { return shot[static_cast<std::size_t>(r * 640 + c)]; };
  EXPECT_EQ(px(100, 100), 15);
  // The released corner is at row 250, not at the pointer's row 150, since 200 columns need 150
  // rows. The two checks below take a point on the bottom edge and one on the right edge.
  EXPECT_EQ(px(300, 250), 15);
  EXPECT_EQ(px(200, 250), 15);
  EXPECT_EQ(px(300, 200), 15);
}

TEST(Zoom, EscWhileDraggingLeavesThePageAtOnce) {
  PreviewRun run;
  one_step_per_pixel(run);
  const std::string script = at(100, "move 100 100") + at(120, "press left") + at(160, "move 300 150") +
                             at(200, "key esc") + at(300, "capture too-late") + at(400, "release left");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_TRUE(run.screen().captures().empty());
  // The script's clock stops before the capture at 300, so the page did not wait for the button to
  // be released at 400.
  EXPECT_LT(run.screen().now(), 300);
}

TEST(Zoom, TwentyFirstZoomShowsTheLimitAndStaysAtTwenty) {
  PreviewRun run;
  // The far corner is 639 and 479 times 2 to the power of 20. Each of the 19 drags keeps about
  // half the view, which leaves some 1300 steps across at level 20. Pen 1 alone is used, so colour
  // 2 in the bottom rows can come only from the message.
  run.records({pen(1), move(0, 0), draw(670040064, 502267904)});
  int t = 100;
  std::string script;
  // Starting at level 1, 19 confirmed zooms reach level 20. Each band is 320 x 240, already 4 : 3,
  // so the pointer's position is its corner.
  for (int i = 0; i < 19; ++i) script += drag(t, 100, 100, 420, 340);
  script += at(t, "press left") + at(t + 20, "release left") + at(t + 200, "capture limit") + at(t + 300, "key a") +
            at(t + 400, "capture after") + at(t + 500, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 670040064, 502267904)), std::nullopt);
  EXPECT_EQ(run.ctx.screen.zoomLevel, 20);
  ASSERT_EQ(run.screen().captures().size(), 2u);
  EXPECT_GT(message_row_pixels(run.capture(0), 2), 100);
  EXPECT_EQ(message_row_pixels(run.capture(1), 2), 0);
  // The view could still be divided, so it was the level limit that stopped the next zoom and not
  // a view too small to split.
  EXPECT_GT(run.ctx.screen.view.xmax - run.ctx.screen.view.xmin, 1);
}

// ---- F1

std::string f1_then_esc(int t) { return at(t, "key f1") + at(t + 200, "key esc"); }

TEST(ScreenSave, F1WritesNumberedFilesAcrossPages) {
  PreviewRun run;
  one_step_per_pixel(run);
  // Both pages read the same script: the first Esc at 300 ends page one, and the second pair, from
  // 1000 on, serves page two. The file number has to live longer than a page for SCREEN.002 to
  // appear.
  ASSERT_EQ(run.open(f1_then_esc(100) + f1_then_esc(1000)), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_EQ(run.ctx.screen.shots, 2);
  for (const char* name : {"SCREEN.001", "SCREEN.002"}) {
    SCOPED_TRACE(name);
    const std::string bytes = support::read_file(run.dir / name);
    ASSERT_GT(bytes.size(), 10u);
    // A saved view is a plot file again, so it starts with the sync byte of the run's own
    // protocol.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), run.ctx.protocol.syncValue);
  }
  EXPECT_FALSE(std::filesystem::exists(run.dir / "SCREEN.003"));
}

TEST(ScreenSave, AnEarlierFileIsReplaced) {
  PreviewRun run;
  one_step_per_pixel(run);
  // Much longer than a saved view of this page, so old bytes left behind the new content would
  // push the size over the limit checked below.
  support::write_file(run.dir / "SCREEN.001", std::string(100000, 'x'));
  ASSERT_EQ(run.open(f1_then_esc(100)), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  const std::string bytes = support::read_file(run.dir / "SCREEN.001");
  EXPECT_LT(bytes.size(), 1000u);
}

TEST(ScreenSave, ALinkOfThatNameIsReplacedNotFollowed) {
  PreviewRun run;
  one_step_per_pixel(run);
  support::write_file(run.dir / "target", std::string("keep"));
  // The link's target is relative to the link's own folder, so it names the file written just
  // above.
  std::filesystem::create_symlink("target", run.dir / "SCREEN.001");
  ASSERT_EQ(run.open(f1_then_esc(100)), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_FALSE(std::filesystem::is_symlink(run.dir / "SCREEN.001"));
  // file_size follows links, so it says something about the new file only because the link has
  // been shown to be gone.
  EXPECT_GT(std::filesystem::file_size(run.dir / "SCREEN.001"), 10u);
  EXPECT_EQ(support::read_file(run.dir / "target"), "keep");
}

TEST(ScreenSave, ThePlotFileIsNeverReplaced) {
  PreviewRun run;
  one_step_per_pixel(run);
  support::write_file(run.dir / "SCREEN.001", std::string("the plot"));
  // The plot is opened under another name than the one F1 is about to write, so comparing names
  // would not find the clash; both paths have to be resolved to the same file.
  std::filesystem::create_symlink("SCREEN.001", run.dir / "plot.pci");
  run.run.options.inputFilePath = "plot.pci";
  // The first F1 is refused and its message closed with a key; the second shows that the refused
  // number is used up and that SCREEN.002 is written.
  const std::string script = at(100, "key f1") + at(300, "capture message") + at(400, "key a") + f1_then_esc(600);
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_GT(message_row_pixels(run.capture(0), 2), 100);
  EXPECT_EQ(support::read_file(run.dir / "SCREEN.001"), "the plot");
  EXPECT_TRUE(std::filesystem::exists(run.dir / "SCREEN.002"));
  // A refused save must not leave a working file with this prefix in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".tavo-")) << entry.path();
}

TEST(ScreenSave, MessageWhileWritingIsErasedAfterwards) {
  PreviewRun run;
  one_step_per_pixel(run);
  // The capture at 150 stands in the text after the Esc at 300. The times decide when an event
  // happens, not the order of the lines.
  ASSERT_EQ(run.open(at(50, "capture page") + f1_then_esc(100) + at(150, "capture saved")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  ASSERT_EQ(run.screen().captures().size(), 2u);
  EXPECT_EQ(run.capture(1), run.capture(0));
}

TEST(ScreenSave, The1000thShotIsRefusedAndLaterF1IsIgnored) {
  PreviewRun run;
  one_step_per_pixel(run);
  // One short of the limit, so the first F1 asks for shot 1000, which is refused with a message.
  run.ctx.screen.shots = 999;
  const std::string script = at(50, "capture page") + at(100, "key f1") + at(300, "capture message") +
                             at(400, "key a") + at(500, "capture restored") + at(600, "key f1") +
                             at(800, "capture ignored") + at(900, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  ASSERT_EQ(run.screen().captures().size(), 4u);
  EXPECT_GT(message_row_pixels(run.capture(1), 2), 100);
  EXPECT_EQ(run.capture(2), run.capture(0));
  // Equal to the untouched page: the second F1 brings no message, unlike the first, and the
  // counter checked below stays at 1000.
  EXPECT_EQ(run.capture(3), run.capture(0));
  EXPECT_EQ(run.ctx.screen.shots, 1000);
  for (const auto& entry : std::filesystem::directory_iterator(run.dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind("SCREEN.", 0), 0u) << entry.path();
}

TEST(ScreenSave, OpenErrorUsesTheNumberAndTheNextF1TakesTheNext) {
  PreviewRun run;
  one_step_per_pixel(run);
  // A directory that is not empty can be neither overwritten by a file nor replaced by renaming
  // one onto it, so writing this number has to fail.
  std::filesystem::create_directory(run.dir / "SCREEN.001");
  support::write_file(run.dir / "SCREEN.001" / "keep", "a file in the way");
  const std::string script = at(100, "key f1") + at(300, "capture message") + at(400, "key a") + f1_then_esc(600);
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  EXPECT_GT(message_row_pixels(run.capture(0), 2), 100);
  EXPECT_TRUE(std::filesystem::is_directory(run.dir / "SCREEN.001"));
  EXPECT_TRUE(std::filesystem::exists(run.dir / "SCREEN.002"));
  // The failed attempt counts as well: number 1 went to the directory in the way, number 2 to the
  // file.
  EXPECT_EQ(run.ctx.screen.shots, 2);
}

}  // namespace
