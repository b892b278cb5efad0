// The viewer on a screen in memory, driven by scripts: the fitted page, wheel zoom about the
// pointer, panning, the rubber band, pens on and off, pages, the dark ground, resizing, pen
// widths, the saved PNG and SCREEN.nnn; and the device without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/view_window.h"
#include "preview/view_session.h"
#include "preview/devices.h"
#include "tests/preview/preview_fixture.h"
#include "tests/support/png_pixels.h"

namespace {

using support::at;
using support::draw;
using support::move;
using support::pen;
using support::PreviewRun;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The box of the pixels of one colour in a picture.
struct Box {
  int c0 = 1 << 30, r0 = 1 << 30, c1 = -1, r1 = -1;
  int width() const { return c1 - c0 + 1; }
  int height() const { return r1 - r0 + 1; }
  double column() const { return (c0 + c1 + 1) / 2.0; }
  double row() const { return (r0 + r1 + 1) / 2.0; }
};

// Pen 2 over the white ground, at least a quarter covered.
bool reddish(std::uint32_t px) { return (px >> 16) == 0xFF && ((px >> 8) & 0xFF) < 0xC0 && (px & 0xFF) < 0xC0; }
bool darkish(std::uint32_t px) { return (px >> 16) < 0x90 && ((px >> 8) & 0xFF) < 0x90 && (px & 0xFF) < 0x90; }
bool lightish(std::uint32_t px) { return (px >> 16) > 0x80 && ((px >> 8) & 0xFF) > 0x80 && (px & 0xFF) > 0x80; }
bool in_legend(const support::PngPixels& p, int column, int row) { return column >= p.width - 170 && row < 70; }

// The box of the drawing's pixels that pass the test (the legend left out).
template <typename Test>
Box box_of(const support::PngPixels& p, Test test) {
  Box b;
  for (int r = 0; r < p.height; ++r)
    for (int c = 0; c < p.width; ++c)
      if (test(p.at(c, r)) && !in_legend(p, c, r)) {
        b.c0 = std::min(b.c0, c);
        b.c1 = std::max(b.c1, c);
        b.r0 = std::min(b.r0, r);
        b.r1 = std::max(b.r1, r);
      }
  return b;
}

template <typename Test>
int count_of(const support::PngPixels& p, Test test) {
  return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), test));
}

// A viewer run on the fixture's records: the script's captures come back by name.
class ViewerRun {
 public:
  ViewerRun() { run.run.options.inputFilePath = "plot.pci"; }

  // A 4000 x 3000 step page: a black frame round it (pen 1) and a red square (pen 2) of
  // 200 steps in the lower left quarter, its middle at (1000, 1000).
  ViewerRun& frame_and_square() {
    run.records({pen(1), move(0, 0), draw(4000, 0), draw(4000, 3000), draw(0, 3000), draw(0, 0), pen(2),
                 move(900, 900), draw(1100, 900), draw(1100, 1100), draw(900, 1100), draw(900, 900)});
    pages.push_back(run.page(0, 0, 4000, 3000));
    return *this;
  }

  // Runs the viewer until the script ends; the window is 420 x 336 (400 x 300 steps of page
  // area at 0.1 pixel per step, with the margin and the status line).
  void view(const std::string& script, int width = 432, int height = 352) {
    const auto parsed = platform::parse_script(script);
    ASSERT_EQ(parsed.error, "");
    platform::ViewScreen screen(nullptr, width, height, parsed.events, true);
    preview::ViewSession session(run.ctx, screen, run.pages_of(pages));
    session.run();
    title = session.title();
    view_ = session.view();
  }

  support::PngPixels png(const std::string& name) {
    return support::read_png(support::read_file(std::filesystem::current_path() / name));
  }

  PreviewRun run;
  std::vector<render::PageWindow> pages;
  std::string title;
  preview::ViewTransform view_;
};

TEST(Viewer, TheFittedPageIsDrawnAntiAliasedInThePenColoursOnWhite) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "capture fit.png"));
  const auto p = v.png("fit.png");
  ASSERT_EQ(p.width, 432);
  ASSERT_EQ(p.height, 352);
  EXPECT_EQ(p.at(200, 100), kWhite);
  // 400 x 300 pixels of page area for 4000 x 3000 steps: 0.1 pixel per step, the square is
  // 20 pixels wide and its middle 100 pixels right of and up from the lower left corner.
  const Box square = box_of(p, reddish);
  EXPECT_NEAR(square.width(), 21, 1);
  EXPECT_NEAR(square.column(), 16 + 100, 1.5);
  EXPECT_NEAR(square.row(), 16 + 300 - 100, 1.5);
  EXPECT_GT(count_of(p, darkish), 1000);  // the frame
  int partial = 0;  // anti-aliased edges: reds between red and white
  for (const auto px : p.pixels) partial += (px >> 16) == 0xFF && (px & 0xFFFF) != 0 && (px & 0xFFFF) != 0xFFFF;
  EXPECT_GT(partial, 0);
  EXPECT_EQ(v.title, "plot.pci - page 1 of 1 - zoom 1.00x");
}

TEST(Viewer, WheelZoomsAboutThePointerAndTheFeatureGrows) {
  ViewerRun v;
  v.frame_and_square();
  // The pointer on the square's middle; 5 clicks of 1.25 make 3.05 times the size.
  v.view(at(0, "move 116 216") + at(10, "capture before.png") + at(20, "wheel up 5") + at(30, "capture after.png"));
  const Box before = box_of(v.png("before.png"), reddish), after = box_of(v.png("after.png"), reddish);
  // Both are 20 steps of square and about 2 pixels of anti-aliased edge.
  EXPECT_NEAR(after.width() - 2, (before.width() - 2) * 3.05, 2);
  EXPECT_NEAR(after.column(), 116.5, 1.5);
  EXPECT_NEAR(after.row(), 216.5, 1.5);
  EXPECT_EQ(v.title, "plot.pci - page 1 of 1 - zoom 3.05x");
}

TEST(Viewer, LeftDragPansThePictureWithThePointer) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "move 116 216") + at(1, "wheel up 4") + at(10, "capture before.png") +
         at(20, "drag left 200 200 240 170") +
         at(200, "capture after.png"));
  const Box before = box_of(v.png("before.png"), reddish), after = box_of(v.png("after.png"), reddish);
  ASSERT_GT(before.width(), 0);
  EXPECT_NEAR(after.column() - before.column(), 40, 1);
  EXPECT_NEAR(after.row() - before.row(), -30, 1);
  EXPECT_EQ(after.width(), before.width());
}

TEST(Viewer, RightDragAndShiftDragZoomToTheRectangleAtOnce) {
  for (const std::string drag : {"drag right 96 196 136 236", "drag left 96 196 136 236 shift"}) {
    SCOPED_TRACE(drag);
    ViewerRun v;
    v.frame_and_square();
    // A 40 x 40 pixel band round the square: afterwards it fills the height of the page area.
    v.view(at(0, drag) + at(200, "capture band.png"));
    const Box square = box_of(v.png("band.png"), reddish);
    EXPECT_NEAR(square.height(), 20 * 332.0 / 40, 3);
    EXPECT_NEAR(square.column(), 216, 2);
    EXPECT_NEAR(square.row(), 166, 2);
  }
}

TEST(Viewer, KeysZoomPanAndFit) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "key plus") + at(1, "capture plus.png") + at(2, "key right") + at(3, "capture right.png") +
         at(4, "key 0") + at(5, "capture fit.png") + at(6, "key minus") + at(7, "key home") +
         at(8, "capture home.png"));
  const Box plus = box_of(v.png("plus.png"), reddish), right = box_of(v.png("right.png"), reddish);
  EXPECT_NEAR(plus.width(), 21 * 1.5, 2);
  EXPECT_NEAR(right.column() - plus.column(), -352 / 8.0, 1);  // the view moves right
  EXPECT_EQ(v.png("fit.png").pixels, v.png("home.png").pixels);
  EXPECT_NEAR(box_of(v.png("fit.png"), reddish).width(), 21, 1);
}

TEST(Viewer, PenKeysHideAndShowTheirPen) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "key 2") + at(1, "capture hidden.png") + at(2, "key 2") + at(3, "capture shown.png"));
  EXPECT_EQ(count_of(v.png("hidden.png"), reddish), 0);  // the legend's swatch goes too
  EXPECT_GT(count_of(v.png("hidden.png"), darkish), 1000);
  EXPECT_GT(count_of(v.png("shown.png"), reddish), 50);
}

TEST(Viewer, DarkGroundDrawsPenOneWhite) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "key b") + at(1, "capture dark.png"));
  const auto p = v.png("dark.png");
  EXPECT_EQ(p.at(200, 100), 0x1E1E1Eu);
  EXPECT_GT(count_of(p, lightish), 1000);
  EXPECT_GT(count_of(p, reddish), 50);
}

TEST(Viewer, PagesGoForwardAndBackAndStopAtTheEnds) {
  ViewerRun v;
  v.run.records({pen(1), move(0, 0), draw(4000, 3000)});
  v.pages.push_back(v.run.page(0, 0, 4000, 3000));
  const std::int32_t second = v.run.count + 1;
  v.run.records({pen(2), move(0, 3000), draw(4000, 0)});
  auto p2 = v.run.page(0, 0, 4000, 3000);
  p2.page = 2;
  p2.firstRecord = second;
  v.pages.push_back(p2);
  v.view(at(0, "key p") + at(1, "capture one.png") + at(2, "key n") + at(3, "capture two.png") +
         at(4, "key pgdn") + at(5, "capture still-two.png") + at(6, "key pgup") + at(7, "capture back.png"));
  EXPECT_EQ(count_of(v.png("one.png"), reddish), 0);
  EXPECT_GT(count_of(v.png("two.png"), reddish), 100);
  EXPECT_EQ(v.png("two.png").pixels, v.png("still-two.png").pixels);
  EXPECT_EQ(v.png("back.png").pixels, v.png("one.png").pixels);
  EXPECT_EQ(v.title, "plot.pci - page 1 of 2 - zoom 1.00x");
}

TEST(Viewer, AResizedWindowDrawsAtItsNewSizeAndAFittedPageStaysFitted) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "resize 832 652") + at(1, "capture big.png"));
  const auto p = v.png("big.png");
  ASSERT_EQ(p.width, 832);
  ASSERT_EQ(p.height, 652);
  const Box square = box_of(p, reddish);  // 800 x 600 pixels of page area now: 0.2 per step
  EXPECT_NEAR(square.width(), 41, 1);
  EXPECT_NEAR(square.column(), 16 + 200, 1.5);
  EXPECT_NEAR(square.row(), 16 + 600 - 200, 1.5);
}

TEST(Viewer, WidthDigitsAreTenthsOfAMillimetre) {
  ViewerRun v;
  v.run.run.options.widthGiven = true;
  v.run.run.options.penDotWidth = {1, 1, 5, 1, 1, 1, 1, 1, 1};
  v.run.run.options.stepsPerInch = 254;  // 10 steps a millimetre
  v.run.records({pen(2), move(0, 1500), draw(4000, 1500), pen(1), move(0, 0), draw(4000, 3000)});
  v.pages.push_back(v.run.page(0, 0, 4000, 3000));
  // The pointer on the red line, 10 clicks: 0.931 pixels per step.
  v.view(at(0, "move 216 166") + at(1, "wheel up 10") + at(2, "capture wide.png"));
  const auto p = v.png("wide.png");
  auto across = [&](int column, auto test) {
    int n = 0;
    for (int r = 0; r < p.height - preview::kStatusRows; ++r) n += test(p.at(column, r));
    return n;
  };
  const auto full_red = [](std::uint32_t px) { return px == kRed; };
  const auto some_red = [](std::uint32_t px) { return px != kWhite && (px >> 16) == 0xFF; };
  const auto full_black = [](std::uint32_t px) { return px == kBlack; };
  const auto some_grey = [](std::uint32_t px) {
    return px != kWhite && (px >> 16) == ((px >> 8) & 0xFF) && (px >> 16) == (px & 0xFF);
  };
  // Pen 2 is 0.5 mm = 5 steps = 4.66 pixels wide: 3.7 pixels full, 5.7 touched.
  EXPECT_GE(across(50, full_red), 3);
  EXPECT_LE(across(50, full_red), 4);
  EXPECT_GE(across(50, some_red), 5);
  EXPECT_LE(across(50, some_red), 6);
  // Pen 1 is 0.1 mm = 1 step, under a pixel: drawn one pixel wide, a slope of 0.75 touching
  // about 3 pixels of a column.
  EXPECT_LE(across(200, full_black), 1);
  EXPECT_LE(across(200, some_grey), 4);
  EXPECT_GE(across(200, some_grey), 2);
}

TEST(Viewer, SSavesTheViewAsPngAndF1AsScreenPci) {
  ViewerRun v;
  v.frame_and_square();
  v.view(at(0, "move 116 216") + at(0, "wheel up 3") + at(1, "key s") + at(2, "key s") + at(3, "key f1") + at(4, "capture shown.png"));
  const auto saved = v.png("view-001.png");
  ASSERT_EQ(saved.width, 432);
  ASSERT_EQ(saved.height, 352);
  EXPECT_TRUE(std::filesystem::exists("view-002.png"));
  // Compressed: a drawing of a few lines is far smaller than its 456 KB of pixels.
  EXPECT_LT(std::filesystem::file_size("view-001.png"), 432u * 352u * 3u / 20u);
  EXPECT_GT(count_of(saved, reddish), 50);
  // The saved view is the drawing alone: no status line at the bottom.
  EXPECT_EQ(saved.at(5, 350), kWhite);
  EXPECT_NE(v.png("shown.png").at(5, 350), kWhite);
  const std::string pci = support::read_file("SCREEN.001");
  EXPECT_GT(pci.size(), 20u);
}

TEST(Viewer, StatusLineReadsMillimetresAndSteps) {
  EXPECT_EQ(preview::position_text(2032, -4064, 2032), "X 25.40 mm  Y -50.80 mm   (2032, -4064 steps)");
  EXPECT_EQ(preview::position_text(13, 0, 254), "X 1.30 mm  Y 0.00 mm   (13, 0 steps)");
}

TEST(ViewerDevice, NoDisplayStopsAsTheScreenPreviewDoes) {
  PreviewRun run;
  ::unsetenv("TAVO_SCREEN");
  ::unsetenv("TAVO_EVENTS");
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display == nullptr ? "" : display;
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  auto device = preview::viewer_device(run.ctx.request());
  std::string stop;
  try {
    device->begin(run.ctx.document);
  } catch (const core::FatalStop& s) {
    stop = s.stop_line();
  }
  if (!saved.empty()) ::setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(stop, "STOP [EXTRCT]");
  EXPECT_EQ(run.lines(), (std::vector<std::string>{"Screen preview not available"}));
}

TEST(ViewerDevice, PagesAreCollectedAndShownAfterTheLast) {
  PreviewRun run;
  run.run.options.inputFilePath = "plot.pci";
  run.records({pen(2), move(0, 0), draw(100, 100)});
  support::write_file(run.dir / "events.txt", at(0, "key pgdn") + at(1, "capture last.png"));
  ::setenv("TAVO_EVENTS", (run.dir / "events.txt").c_str(), 1);
  ::setenv("TAVO_CAPTURE", run.dir.path().c_str(), 1);
  auto device = preview::viewer_device(run.ctx.request());
  device->begin(run.ctx.document);
  device->page(run.page_of(run.page(0, 0, 100, 100)));
  auto second = run.page(0, 0, 200, 200);
  second.page = 2;
  device->page(run.page_of(second));
  device->finish();
  ::unsetenv("TAVO_CAPTURE");
  // Each page as it was left: the first at the key, the second at the end.
  EXPECT_EQ(support::read_png(support::read_file(run.dir / "page-1.png")).width, 1280);
  EXPECT_EQ(support::read_png(support::read_file(run.dir / "page-2.png")).pixels,
            support::read_png(support::read_file(run.dir / "last.png")).pixels);
  const auto p = support::read_png(support::read_file(run.dir / "last.png"));
  EXPECT_EQ(p.width, 1280);
  EXPECT_EQ(p.height, 960);
  // The second page is twice as large: the same stroke is half as long on it.
  const Box b = box_of(p, reddish);
  EXPECT_GT(b.width(), 200);
  EXPECT_LT(b.width(), 500);
}

}  // namespace
