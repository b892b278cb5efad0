// The preview as a user sees it: tavo opens a real window under Xvfb, xdotool drags a zoom
// rectangle, confirms it, presses F1 and Esc. The screen left behind shows the zoomed part, and
// SCREEN.001 converted to HP-GL/2 by tavo holds only that part. Also runs of the whole program
// with the screen in memory: several pages, a closed window, no display.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <vector>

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

// Pen 1 in the lower left of the page, pen 2 in the upper right.
void write_two_corner_plot(const std::filesystem::path& dir) {
  Message m;
  m.search_address(1).pen_select(1).pen_up().delta(100, 100).pen_down().delta(1900, 1400).pen_up();
  Message n;
  n.pen_select(2).delta(2000, 1500).pen_down().delta(2000, 1500).pen_up().delta(-6000, -4500).end_of_plot();
  PciFile file;
  file.message(m).message(n);
  support::write_file(dir / "plot.pci", file.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
}

TEST(WindowEndToEnd, DragConfirmF1AndEscUnderXvfb) {
  REQUIRE_TOOL("Xvfb");
  REQUIRE_TOOL("xdotool");
  support::TempDir dir;
  write_two_corner_plot(dir.path());
  // Declared before the server: on a failure the server goes first, which ends tavo, so the
  // wait for the run at the end of the test cannot hang.
  std::future<support::RunResult> run;
  Xvfb x;
  if (x.display().empty()) TAVO_SKIP_OR_FAIL(support::unavailable("Xvfb did not start"));

  run = std::async(std::launch::async, [display = x.display(), folder = dir.path()] {
    // The window system's libraries (D-Bus under SDL) keep a few allocations to the end of the
    // process; a sanitizer build would count them as leaks of this program.
    return support::run_tavo(folder, {"plot.pci"},
                             {{"DISPLAY", display}, {"TAVO_CAPTURE", folder.string()}, {"SDL_AUDIODRIVER", "dummy"},
                              {"LSAN_OPTIONS", "detect_leaks=0"}});
  });
  // The window appears once the report is printed and the key after it is read (stdin ends).
  ASSERT_EQ(xdotool(x.display(), "search --sync --name '^tavo$'"), 0);
  pause_ms(800);  // the page is drawn
  const std::string window = "$(DISPLAY=" + x.display() + " xdotool search --name '^tavo$' | head -1)";
  // The screen is 1024 x 768, so the window shows the screen once: window pixels are screen pixels.
  xdotool(x.display(), "mousemove --window " + window + " 330 230");
  pause_ms(150);
  xdotool(x.display(), "mousedown 1");
  pause_ms(150);
  xdotool(x.display(), "mousemove --window " + window + " 500 120");
  pause_ms(150);
  xdotool(x.display(), "mousemove --window " + window + " 639 5");
  pause_ms(150);
  xdotool(x.display(), "mouseup 1");
  pause_ms(300);
  xdotool(x.display(), "click 1");  // confirm
  pause_ms(1800);                   // one second of confirmation, then the zoomed view
  xdotool(x.display(), "key F1");
  pause_ms(800);
  xdotool(x.display(), "key Escape");
  ASSERT_EQ(run.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const auto result = run.get();
  EXPECT_EQ(result.status, 0) << result.out;
  EXPECT_TRUE(result.contains_line("Screen preview")) << result.out;

  // The screen as it was left: only pen 2 (colour 2, red) in the zoomed view.
  const auto png = support::read_png(support::read_file(dir / "page-1.png"));
  ASSERT_EQ(png.width, 640);
  ASSERT_EQ(png.height, 480);
  EXPECT_GT(png.count(0xAA0000), 300);
  EXPECT_EQ(png.count(0xAAAAAA), 0);  // pen 1 lies outside the view
  EXPECT_EQ(png.count(0x717171), 0);  // no origin marker on a zoomed view

  // The saved view read back: only the pen 2 stroke, relative to the view's lower left corner.
  ASSERT_TRUE(std::filesystem::exists(dir / "SCREEN.001"));
  const auto back = support::run_tavo(dir.path(), {"SCREEN.001", "/FMT=HPGL2", "/FILE=zoom.hpgl"});
  ASSERT_EQ(back.status, 0) << back.out;
  double minX = -1, minY = -1, maxX = 0, maxY = 0;
  ASSERT_TRUE(back.extent("Min.", minX, minY)) << back.out;
  ASSERT_TRUE(back.extent("Max.", maxX, maxY)) << back.out;
  EXPECT_EQ(minX, 0.0);
  EXPECT_EQ(minY, 0.0);
  // The whole plot is 75 x 56 mm; the view holds the upper right quarter and the stroke in it
  // ends about 37.5 x 28 mm from the view's corner.
  EXPECT_GT(maxX, 30.0);
  EXPECT_LT(maxX, 45.0);
  EXPECT_GT(maxY, 20.0);
  EXPECT_LT(maxY, 35.0);
  const std::string hpgl = support::read_file(dir / "zoom.hpgl");
  EXPECT_NE(hpgl.find("SP2"), std::string::npos);
}

TEST(ProgramEndToEnd, ClosedWindowLeavesEveryPageAndEndsNormally) {
  support::TempDir dir;
  Message m;
  m.search_address(1).pen_select(1).pen_down().delta(1000, 0).pen_up().end_of_plot();
  Message n;
  n.search_address(2).pen_select(2).pen_down().delta(0, 1000).pen_up().end_of_plot();
  PciFile file;
  file.message(m).message(n);
  support::write_file(dir / "plot.pci", file.bytes());
  support::write_file(dir / "TAVO.CFG", support::config_text(file.framing()));
  support::write_file(dir / "events.txt", "0 close\n");
  const auto r = support::run_tavo(dir.path(), {"plot.pci"},
                                   {{"TAVO_SCREEN", "memory"}, {"TAVO_EVENTS", (dir / "events.txt").string()},
                                    {"TAVO_CAPTURE", dir.path().string()}});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "page-1.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "page-2.png")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "page-3.png"));
}

TEST(ProgramEndToEnd, NoDisplayEndsWithTheModeMessages) {
  const struct {
    const char* format;
    const char* mode;
  } cases[] = {{"/FMT=SCRN", "Graphics mode not 640*480*16"},
               {"/FMT=SCRNI", "Graphics mode not 640*480*16"},
               {"/FMT=SCRNM", "Graphics mode not 640*480*2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    support::TempDir dir;
    write_two_corner_plot(dir.path());
    const auto r = support::run_tavo(dir.path(), {"plot.pci", c.format});
    ASSERT_GE(r.lines.size(), 3u) << r.out;
    const std::vector<std::string> tail(r.lines.end() - 3, r.lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{c.mode, "Screen preview not available", "STOP [EXTRCT]"}));
    EXPECT_EQ(r.status, 1);
  }
}

}  // namespace
