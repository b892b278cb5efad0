// The viewer as a user sees it: tavo /FMT=VIEW opens a real window under Xvfb at once;
// xdotool saves the fitted view, turns the wheel over a small square, drags it, hides pen 2
// and saves again. The second PNG shows the square enlarged where it was dragged to and
// nothing of pen 2. Also: no sound library noise from the screen preview without a sound
// device, and the viewer's console lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <string>

#include "tests/preview/xvfb.h"
#include "tests/support/external_tools.h"
#include "tests/support/pci_builder.h"
#include "tests/support/png_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

using support::Message;
using support::pause_ms;
using support::PciFile;
using support::Xvfb;
using support::xdotool;

// Pen 1: a square of 200 steps at (3000, 500); pen 2: a diagonal over the whole page.
void write_square_and_diagonal(const std::filesystem::path& dir) {
  Message m;
  m.search_address(1).pen_select(1).pen_up().delta(3000, 500).pen_down();
  m.delta(200, 0).delta(0, 200).delta(-200, 0).delta(0, -200).pen_up();
  Message n;
  n.pen_select(2).delta(-3000, -500).pen_down().delta(4000, 3000).pen_up().end_of_plot();
  PciFile file;
  file.message(m).message(n);
  support::write_file(dir / "plot.pci", file.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
}

struct Box {
  int c0 = 1 << 30, r0 = 1 << 30, c1 = -1, r1 = -1;
  int width() const { return c1 - c0 + 1; }
  double column() const { return (c0 + c1 + 1) / 2.0; }
  double row() const { return (r0 + r1 + 1) / 2.0; }
};

// Dark pixels of the drawing (pen 1 on white).
Box dark_box(const support::PngPixels& p) {
  Box b;
  for (int r = 0; r < p.height; ++r)
    for (int c = 0; c < p.width; ++c) {
      const std::uint32_t px = p.at(c, r);
      if ((px >> 16) < 0x90 && ((px >> 8) & 0xFF) < 0x90 && (px & 0xFF) < 0x90) {
        b.c0 = std::min(b.c0, c);
        b.c1 = std::max(b.c1, c);
        b.r0 = std::min(b.r0, r);
        b.r1 = std::max(b.r1, r);
      }
    }
  return b;
}

// Pixels with the red of pen 2 in them, however faint.
int reddish(const support::PngPixels& p) {
  return static_cast<int>(std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t px) {
    const int r = static_cast<int>(px >> 16), g = static_cast<int>((px >> 8) & 0xFF), b = static_cast<int>(px & 0xFF);
    return r > g + 16 && r > b + 16;
  }));
}

// The PNG the viewer saves, once it is there whole (a loaded machine may take a while).
support::PngPixels wait_for_png(const std::filesystem::path& file) {
  for (int i = 0; i < 100; ++i) {
    auto png = support::read_png(support::read_file(file));
    if (png.width > 0) return png;
    pause_ms(100);
  }
  return {};
}

std::string window_of(const Xvfb& x) {
  return "$(DISPLAY=" + x.display() + " xdotool search --name '^plot.pci - page 1 of 1' | head -1)";
}

TEST(ViewerEndToEnd, WheelDragHidePenAndSaveUnderXvfb) {
  REQUIRE_TOOL("Xvfb");
  REQUIRE_TOOL("xdotool");
  support::TempDir dir;
  write_square_and_diagonal(dir.path());
  Xvfb x("1600x1200x24");  // room for the whole 1280 x 960 window
  if (x.display().empty()) TAVO_SKIP_OR_FAIL(support::unavailable("Xvfb did not start"));
  // Declared after the server, so it goes first: however the test ends, tavo is ended (killed
  // if need be) before the server, and nothing waits for it for ever.
  support::TavoProcess tavo(dir.path(), {"plot.pci", "/FMT=VIEW"},
                            {{"DISPLAY", x.display()}, {"LSAN_OPTIONS", "detect_leaks=0"}});
  // No key is asked for: the window comes at once.
  if (xdotool(x.display(), "search --sync --name '^plot.pci - page 1 of 1 - zoom 1.00x$'") != 0) {
    tavo.send(SIGKILL);
    FAIL() << "no window: " << tavo.wait().out;
  }
  pause_ms(500);
  const std::string window = window_of(x);
  xdotool(x.display(), "mousemove --window " + window + " 5 5");
  xdotool(x.display(), "key s");
  const auto fitted = wait_for_png(dir / "view-001.png");
  ASSERT_EQ(fitted.width, 1280);
  ASSERT_EQ(fitted.height, 960);
  ASSERT_GT(reddish(fitted), 500);  // pen 2 is there to begin with
  const Box square = dark_box(fitted);
  ASSERT_GT(square.width(), 10);
  ASSERT_LT(square.width(), 200);

  // Five clicks of the wheel over the square, then a drag of (-100, -50) pixels.
  const int cx = static_cast<int>(square.column()), cy = static_cast<int>(square.row());
  xdotool(x.display(), "mousemove --window " + window + " " + std::to_string(cx) + " " + std::to_string(cy));
  pause_ms(200);
  for (int i = 0; i < 5; ++i) {
    xdotool(x.display(), "click 4");
    pause_ms(150);
  }
  xdotool(x.display(), "mousedown 1");
  pause_ms(150);
  for (int i = 1; i <= 4; ++i) {
    xdotool(x.display(), "mousemove --window " + window + " " + std::to_string(cx - 25 * i) + " " +
                             std::to_string(cy - 12 * i - (i == 4 ? 2 : 0)));
    pause_ms(150);
  }
  xdotool(x.display(), "mouseup 1");
  pause_ms(300);
  xdotool(x.display(), "key 2");
  pause_ms(300);
  xdotool(x.display(), "key s");
  const auto zoomed = wait_for_png(dir / "view-002.png");
  xdotool(x.display(), "key Escape");
  auto ended = std::async(std::launch::async, [&tavo] { return tavo.wait(); });
  const bool ends = ended.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  if (!ends) tavo.send(SIGKILL);
  const auto result = ended.get();
  ASSERT_TRUE(ends) << result.out;
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(result.contains_line("Viewer")) << result.out;
  EXPECT_EQ(result.out.find("Press any key"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("ALSA"), std::string::npos) << result.out;

  ASSERT_EQ(zoomed.width, 1280);
  EXPECT_EQ(reddish(zoomed), 0);
  const Box big = dark_box(zoomed);
  // 1.25 to the fifth is 3.05; both boxes have about 2 pixels of anti-aliased edge.
  EXPECT_NEAR(big.width() - 2, (square.width() - 2) * 3.05, 4);
  EXPECT_NEAR(big.column(), cx - 100, 3);
  EXPECT_NEAR(big.row(), cy - 50, 3);
}

// The screen preview plays a click after each page; without a sound card or server it stays
// quiet instead of printing the audio library's errors.
TEST(ViewerEndToEnd, ScreenPreviewWithoutSoundDevicePrintsNoAudioErrors) {
  REQUIRE_TOOL("Xvfb");
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "a sound device is present";
  support::TempDir dir;
  write_square_and_diagonal(dir.path());
  support::write_file(dir / "events.txt", "100 key esc\n");
  Xvfb x;
  if (x.display().empty()) TAVO_SKIP_OR_FAIL(support::unavailable("Xvfb did not start"));
  const auto r = support::run_tavo(dir.path(), {"plot.pci"},
                                   {{"DISPLAY", x.display()}, {"TAVO_EVENTS", (dir / "events.txt").string()},
                                    {"LSAN_OPTIONS", "detect_leaks=0"}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.contains_line("Screen preview")) << r.out;
  EXPECT_EQ(r.out.find("ALSA"), std::string::npos) << r.out;
}

// F1 over the zoomed square: SCREEN.001, read again by the program, holds the square alone.
TEST(ViewerEndToEnd, F1SavesTheViewAsAPlotOfWhatIsShown) {
  support::TempDir dir;
  write_square_and_diagonal(dir.path());
  // The square's middle is at (973, 742) of the fitted 1280 x 960 window; 8 clicks show
  // x 2559 to 3270 and y 479 to 1012 around it, where the diagonal does not reach.
  support::write_file(dir / "events.txt", "0 move 973 742\n1 wheel up 8\n2 key f1\n");
  const auto r = support::run_tavo(dir.path(), {"plot.pci", "/FMT=VIEW"},
                                   {{"TAVO_SCREEN", "memory"}, {"TAVO_EVENTS", (dir / "events.txt").string()}});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_TRUE(std::filesystem::exists(dir / "SCREEN.001"));
  const auto back = support::run_tavo(dir.path(), {"SCREEN.001", "/FMT=HPGL2", "/FILE=view.hpgl"});
  ASSERT_EQ(back.status, 0) << back.out;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  ASSERT_TRUE(back.extent("Min.", minX, minY)) << back.out;
  ASSERT_TRUE(back.extent("Max.", maxX, maxY)) << back.out;
  // Measured from the view's lower left corner (x 2559, y 479): the square's far corner
  // (3200, 700) is 641 x 221 steps, 8.0 x 2.8 mm, away; the diagonal would reach far beyond.
  EXPECT_EQ(minX, 0.0);
  EXPECT_EQ(minY, 0.0);
  EXPECT_NEAR(maxX, 8.0, 0.2);
  EXPECT_NEAR(maxY, 2.75, 0.2);
}

// The viewer's overlays in a real window under Xvfb at 640 pixels wide: after F1 the status
// line holds the saved name as it is on disk on its one line, `l` takes the legend's pixels
// away, `?` shows the key list.
TEST(ViewerEndToEnd, StatusLineLegendAndKeysAt640PixelsUnderXvfb) {
  REQUIRE_TOOL("Xvfb");
  support::TempDir dir;
  write_square_and_diagonal(dir.path());
  support::write_file(dir / "events.txt",
                      "0 resize 640 480\n100 move 320 200\n200 key f1\n300 capture saved.png\n400 key l\n"
                      "500 capture bare.png\n600 key ?\n700 capture keys.png\n800 close\n");
  Xvfb x("1024x768x24");
  if (x.display().empty()) TAVO_SKIP_OR_FAIL(support::unavailable("Xvfb did not start"));
  support::TavoProcess tavo(dir.path(), {"plot.pci", "/FMT=VIEW"},
                            {{"DISPLAY", x.display()}, {"TAVO_EVENTS", (dir / "events.txt").string()},
                             {"LSAN_OPTIONS", "detect_leaks=0"}});
  auto ended = std::async(std::launch::async, [&tavo] { return tavo.wait(); });
  const bool ends = ended.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  if (!ends) tavo.send(SIGKILL);
  const auto result = ended.get();
  ASSERT_TRUE(ends) << result.out;
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "SCREEN.001"));
  const auto saved = wait_for_png(dir / "saved.png"), bare = wait_for_png(dir / "bare.png"),
             keys = wait_for_png(dir / "keys.png");
  ASSERT_EQ(saved.width, 640);
  ASSERT_EQ(saved.height, 480);
  // The status line: its band of 20 rows at the bottom, ink in the middle 16 and never at the
  // window's edges, and the rows above it untouched by it.
  int ink = 0;
  for (int r = 460; r < 480; ++r) {
    for (int c = 0; c < 640; ++c) {
      if (saved.at(c, r) != 0x202020u) continue;
      ++ink;
      EXPECT_TRUE(r >= 462 && r < 478 && c >= 6 && c < 634) << c << ", " << r;
    }
  }
  EXPECT_GT(ink, 400);
  // The legend's box in the top right corner goes with `l`: the colour of its ground (the
  // commonest one there) is gone; the drawing stays.
  std::map<std::uint32_t, int> colours;
  for (int r = 8; r < 50; ++r)
    for (int c = 640 - 160; c < 632; ++c) ++colours[saved.at(c, r)];
  const auto ground = std::max_element(colours.begin(), colours.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; })->first;
  EXPECT_NE(ground, 0xFFFFFFu);
  EXPECT_GT(colours[ground], 1000);
  int left = 0;
  for (int r = 8; r < 50; ++r)
    for (int c = 640 - 160; c < 632; ++c) left += bare.at(c, r) == ground;
  EXPECT_LT(left, 10);
  // The key list: a box of text over the middle of the drawing.
  int list = 0;
  for (int r = 100; r < 380; ++r)
    for (int c = 160; c < 480; ++c) list += keys.at(c, r) == 0x202020u && bare.at(c, r) != 0x202020u;
  EXPECT_GT(list, 1000);
}

TEST(ViewerEndToEnd, NoDisplayStopsWithTheScreenPreviewsMessage) {
  support::TempDir dir;
  write_square_and_diagonal(dir.path());
  const auto r = support::run_tavo(dir.path(), {"plot.pci", "/FMT=VIEW"});
  ASSERT_GE(r.lines.size(), 3u) << r.out;
  const std::vector<std::string> tail(r.lines.end() - 3, r.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Viewer", "Screen preview not available", "STOP [EXTRCT]"}));
  EXPECT_EQ(r.status, 1);
}

}  // namespace
