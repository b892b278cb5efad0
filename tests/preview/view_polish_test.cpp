// The viewer's overlays: the status line on one line at any width, messages that go after a
// few seconds, the legend that `l` hides, the key list of `?` and `h`, a font that grows with
// the window, and pen colours that stay visible on the dark ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/view_window.h"
#include "preview/view_draw.h"
#include "preview/view_session.h"
#include "preview/view_text.h"
#include "tests/preview/preview_fixture.h"
#include "tests/support/png_pixels.h"

namespace {

using support::at;
using support::draw;
using support::move;
using support::pen;

// The pieces of the status line lie apart, inside the window, in their order, and the ink of
// the drawn line is only where they are: nothing runs into anything else, at any width.
TEST(StatusLine, PiecesNeverOverlapAndStayInTheWindow) {
  const preview::StatusText full{.position = "X 1234.56 mm  Y 987.65 mm   (98765, 77777 steps)",
                                 .message = "Saved a-rather-long-file-name-of-a-view-001.png",
                                 .zoom = "page 12/30  123.45x"};
  for (const int scale : {1, 2}) {
    for (const int width : {1600, 640, 420, 200}) {
      SCOPED_TRACE(std::to_string(width) + " at " + std::to_string(scale));
      const auto pieces = preview::status_pieces(width, full, scale);
      int end = 0;
      for (const auto& p : pieces) {
        if (p.text.empty()) continue;
        EXPECT_GE(p.column, std::max(end, 6 * scale)) << p.text;
        end = p.column + preview::text_width(p.text, scale) + 2 * 8 * scale;
      }
      EXPECT_LE(end - 2 * 8 * scale, width - 6 * scale);
      // The zoom is whole wherever it fits beside the margins.
      if (width >= 420) {
        EXPECT_EQ(pieces[2].text, full.zoom);
      }
      preview::Canvas c(width, preview::status_rows(scale));
      c.clear(0xFFFFFF);
      preview::draw_status(c, full, false, scale);
      for (int x = 0; x < width; ++x) {
        bool ink = false;
        for (int y = 0; y < c.height(); ++y) ink = ink || c.pixel(x, y) == 0x202020u;
        const bool inPiece = std::any_of(pieces.begin(), pieces.end(), [&](const preview::StatusPiece& p) {
          return x >= p.column && x < p.column + preview::text_width(p.text, scale);
        });
        EXPECT_TRUE(!ink || inPiece) << "ink at column " << x;
      }
    }
  }
  // At 640 pixels the zoom and the message are whole; the position gives way with "...".
  const auto at640 = preview::status_pieces(640, full, 1);
  EXPECT_EQ(at640[1].text, full.message);
  EXPECT_EQ(at640[2].text, full.zoom);
  EXPECT_TRUE(at640[0].text.ends_with("...")) << at640[0].text;
  // Without a message the position is whole.
  EXPECT_EQ(preview::status_pieces(640, {.position = full.position, .message = "", .zoom = full.zoom}, 1)[0].text,
            full.position);
}

TEST(StatusLine, ElidedTextEndsInDots) {
  EXPECT_EQ(preview::elided("Saved view-001.png", 200, 1), "Saved view-001.png");
  EXPECT_EQ(preview::elided("Saved view-001.png", 80, 1), "Saved v...");
  EXPECT_EQ(preview::elided("Saved view-001.png", 160, 2), "Saved v...");
  EXPECT_EQ(preview::elided("Saved view-001.png", 20, 1), "");
}

TEST(ViewText, TheFontGrowsWithTheWindowAndTheDisplaysDensity) {
  const struct {
    int width, height, dpi, scale;
  } cases[] = {{640, 480, 96, 1},   {1280, 960, 96, 1},   {1920, 1080, 96, 1},  {2560, 1600, 96, 2},
               {3840, 2160, 96, 2}, {9000, 7000, 96, 4},  {1280, 960, 144, 1}, {1280, 960, 192, 2},
               {640, 480, 288, 3},  {1280, 960, 2400, 4}, {1280, 960, 24, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(preview::text_scale(c.width, c.height, c.dpi), c.scale) << c.width << " x " << c.height << " at " << c.dpi;
  }
}

// Relative luminance and contrast as the web's accessibility rules reckon them.
double luminance(std::uint32_t rgb) {
  const auto channel = [](std::uint32_t v) {
    const double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

TEST(DarkGround, EveryPenStaysVisible) {
  const double ground = luminance(preview::ground_colour(true));
  for (int pen = 1; pen <= 8; ++pen) {
    const double contrast = (luminance(preview::pen_colour(pen, true)) + 0.05) / (ground + 0.05);
    EXPECT_GE(contrast, 4.5) << "pen " << pen;
  }
  // The light ground keeps the PostScript output's colours.
  EXPECT_EQ(preview::pen_colour(4, false), 0x0000FFu);
}

// A viewer run in memory on a frame and a square; the captures come back by name.
struct Viewer {
  support::PreviewRun run;
  std::vector<render::PageWindow> pages;
  Viewer() {
    run.run.options.inputFilePath = "plot.pci";
    run.records({pen(1), move(0, 0), draw(4000, 0), draw(4000, 3000), draw(0, 3000), draw(0, 0), pen(2),
                 move(900, 900), draw(1100, 900), draw(1100, 1100), draw(900, 1100), draw(900, 900)});
    pages.push_back(run.page(0, 0, 4000, 3000));
  }
  void view(const std::string& script, int width, int height) {
    const auto parsed = platform::parse_script(script);
    ASSERT_EQ(parsed.error, "");
    platform::ViewScreen screen(nullptr, width, height, parsed.events, true);
    preview::ViewSession session(run.ctx, screen, run.pages_of(pages));
    session.run();
  }
  support::PngPixels png(const std::string& name) const {
    return support::read_png(support::read_file(std::filesystem::current_path() / name));
  }
};

// The pixels of a rectangle.
std::vector<std::uint32_t> area(const support::PngPixels& p, int left, int top, int right, int bottom) {
  std::vector<std::uint32_t> out;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.push_back(p.at(x, y));
  return out;
}

TEST(ViewerOverlays, LTakesTheLegendAwayAndBringsItBack) {
  Viewer v;
  v.view(at(0, "capture with.png") + at(1, "key l") + at(2, "capture without.png") + at(3, "key l") +
             at(4, "capture again.png"),
         640, 480);
  const auto with = v.png("with.png"), without = v.png("without.png");
  // The legend's corner: its pixels go, and the drawing under it is what is left.
  const auto cornerWith = area(with, with.width - 170, 0, with.width, 60);
  const auto cornerWithout = area(without, without.width - 170, 0, without.width, 60);
  EXPECT_NE(cornerWith, cornerWithout);
  // The legend's box is a blend of its grey over the white ground.
  const auto boxGrey = [](const std::vector<std::uint32_t>& px) {
    return std::count_if(px.begin(), px.end(), [](std::uint32_t c) { return c != 0xFFFFFFu && (c >> 16) > 0xE0; });
  };
  EXPECT_GT(boxGrey(cornerWith), 500);
  EXPECT_LT(boxGrey(cornerWithout), 50);
  EXPECT_EQ(area(with, 0, 60, 640, 440), area(without, 0, 60, 640, 440));
  EXPECT_EQ(v.png("again.png").pixels, with.pixels);
}

TEST(ViewerOverlays, QuestionMarkAndHShowTheKeysAndEscTakesThemAway) {
  Viewer v;
  v.view(at(0, "capture plain.png") + at(1, "key ?") + at(2, "capture keys.png") + at(3, "key ?") +
             at(4, "key h") + at(5, "capture h.png") + at(6, "key esc") + at(7, "capture after.png"),
         640, 480);
  const auto plain = v.png("plain.png"), keys = v.png("keys.png");
  const auto middle = [](const support::PngPixels& p) { return area(p, 200, 150, 440, 330); };
  EXPECT_NE(middle(plain), middle(keys));
  // The list is ink on a box of nearly white.
  int dark = 0;
  for (const auto px : middle(keys)) dark += px == 0x202020u;
  EXPECT_GT(dark, 300);
  EXPECT_EQ(v.png("h.png").pixels, keys.pixels);
  // Esc took the list away and the viewer went on to the next capture.
  EXPECT_EQ(v.png("after.png").pixels, plain.pixels);
}

TEST(ViewerOverlays, SavedNamesAreShownAsOnDiskAndGoAfterAFewSeconds) {
  Viewer v;
  v.view(at(0, "move 300 200") + at(10, "capture before.png") + at(20, "key f1") + at(30, "capture saved.png") +
             at(6000, "move 300 200") + at(6010, "capture later.png"),
         640, 480);
  EXPECT_TRUE(std::filesystem::exists("SCREEN.001"));
  const auto status = [](const support::PngPixels& p) { return area(p, 0, p.height - 20, p.width, p.height); };
  EXPECT_NE(status(v.png("saved.png")), status(v.png("before.png")));
  EXPECT_EQ(status(v.png("later.png")), status(v.png("before.png")));
}

}  // namespace
