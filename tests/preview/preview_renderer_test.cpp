// The preview renderer on a screen in memory: scale and stretching of the page view, pens and
// colours, the origin marker, the screen set-up of each screen format, no display, no mouse,
// and a zoom too deep to draw.
#include <gtest/gtest.h>

#include <string>

#include "preview/preview.h"
#include "state/run_context.h"
#include "tests/preview/preview_fixture.h"

namespace {

using support::at;
using support::draw;
using support::move;
using support::pen;
using support::PreviewRun;

// Runs scripted preview sessions on a screen held in memory and checks pixels, palettes, messages
// and stops. A test stores plot records, opens the screen with a script of timed input, shows a
// page, then reads the outcome from ctx.screen, the pixels or the captures. Options and records
// must be set before open and show use them. An expected nullopt means a normal end, and a stop
// line means that a fatal stop ended the call. Many pages are 6390 by 4790 steps, a tenth of a
// pixel per step, so plot point (x, y) is looked up at column x / 10, row 479 - y / 10.
constexpr int kMarkerColour = 8;  // colour map entry 9

int message_row_pixels(const std::vector<std::uint8_t>& indices, int colour) {
  int n = 0;
  for (std::size_t i = 464 * 640; i < indices.size(); ++i) n += indices[i] == colour;
  return n;
}

TEST(PageView, TenthOfAPixelPerStepPutsTheFarCornerTopRight) {
  PreviewRun run;
  run.records({pen(1), move(0, 0), draw(6390, 4790)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  const auto& s = run.ctx.screen;
  // Both directions agree here: 639 / 6390 and 479 / 4790 are 0.1, so the view equals the page and
  // nothing is stretched.
  EXPECT_FLOAT_EQ(s.scale, 0.1f);
  EXPECT_EQ(s.view, (preview::ViewWindow{0, 0, 6390, 4790}));
  EXPECT_FALSE(s.closeUp);
  EXPECT_EQ(run.pixel(639, 0), 1);
}

TEST(PageView, NarrowPageIsStretchedInSinglePrecision) {
  PreviewRun run;
  run.records({pen(1), draw(1000, 4790)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 1000, 4790)), std::nullopt);
  const auto& s = run.ctx.screen;
  // The height decides the scale, 479 / 4790. As a float that lies slightly above 0.1, so 639
  // divided by it falls just below 6390, and the width expected is 6389. Exact arithmetic would
  // give 6390 and fail here.
  EXPECT_EQ(s.view, (preview::ViewWindow{0, 0, 6389, 4790}));
  EXPECT_EQ(s.zoomStack[0], s.view);
  EXPECT_FLOAT_EQ(s.scale, 0.1f);
  EXPECT_EQ(run.pixel(100, 0), 1);
}

TEST(PageView, FlatPageGetsTheHeightTheScreenShows) {
  PreviewRun run;
  run.records({pen(1), draw(6390, 0)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 0)), std::nullopt);
  // A page of height 0 has no vertical scale of its own. The width gives 0.1, and 479 lines at
  // that scale show 4790 steps. The plot line at y = 0 then lies on the bottom row, 479.
  EXPECT_EQ(run.ctx.screen.view, (preview::ViewWindow{0, 0, 6390, 4790}));
  EXPECT_EQ(run.pixel(320, 479), 1);
}

TEST(DrawingPass, DrawBeforeAnyPenSelectionIsInvisibleButMovesThePoint) {
  PreviewRun run;
  // The first draw has no pen yet and must leave no trace, but its end (3000, 3000) is where the
  // visible segment begins, at column 300, row 179.
  run.records({draw(3000, 3000), pen(1), draw(6000, 0)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  EXPECT_EQ(run.pixel(150, 329), 0);  // on the first segment
  EXPECT_EQ(run.pixel(300, 179), 1);  // the second starts where the first ended
  EXPECT_EQ(run.pixel(600, 479), 1);
}

TEST(DrawingPass, PensAboveEightTakeTheColourOfPenEight) {
  const struct {
    int pen, colour;
  } cases[] = {{3, 3}, {8, 5}, {9, 5}, {12, 5}, {16, 5}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pen);
    PreviewRun run;
    // Entry 8 gets a colour other than its own number, so pens 9, 12 and 16 can show 5 only by way
    // of pen 8. Pen 0 is mapped to the ground colour and its line stays unseen.
    run.run.options.penMap[8] = 5;
    run.run.options.penMap[0] = 0;
    run.records({move(1000, 2000), pen(c.pen), draw(5000, 2000)});
    ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
    ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
    EXPECT_EQ(run.pixel(300, 279), c.colour);
  }
}

TEST(DrawingPass, PlotBreakStartsAgainFromTheOrigin) {
  PreviewRun run;
  // No pen record follows the break, so the pen chosen before it must stay in force. From the
  // origin the segment fills column 0 up to row 79; from (3000, 3000) it would touch that column
  // only at its end, and row 279 would stay empty.
  run.records({pen(2), move(3000, 3000), support::marker(2), draw(0, 4000)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  EXPECT_EQ(run.pixel(0, 279), 2);    // the segment runs up the left edge from (0, 0)
  EXPECT_EQ(run.pixel(150, 329), 0);  // not from the point before the break
}

// The first plot's marker (address 1) is no break: the segment goes on from the point before.
TEST(DrawingPass, TheFirstPlotsMarkerKeepsThePoint) {
  PreviewRun run;
  run.records({pen(2), move(3000, 3000), support::marker(1), draw(6000, 3000)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  // From (3000, 3000) the segment is level on row 179. One starting at the origin would climb to
  // that row only at its end, column 600, so column 450 tells the two apart.
  EXPECT_EQ(run.pixel(450, 179), 2);
  EXPECT_EQ(run.pixel(150, 479), 0);  // nothing from the origin
}

// A record of no kind the decoder writes (codes below the pens, between the pens and the
// markers, address 0) moves the point while the colour is the ground's, and only then.
TEST(DrawingPass, AnUnknownRecordMovesThePointOnlyWhileNothingIsDrawn) {
  for (const std::int16_t code : {std::int16_t{0}, std::int16_t{7}, std::int16_t{100}, record::code::kAddressBase}) {
    SCOPED_TRACE(code);
    // The point (6000, 0) keeps the two outcomes apart. If it is taken, the draw to (6000, 4000)
    // runs up column 600 and passes row 279. If it is ignored, the draw starts at (3000, 3000) and
    // its middle, (4500, 3500), lands on column 450, row 129.
    const support::Rec unknown{6000, 0, code};
    {
      PreviewRun run;  // before any pen: the segment starts at the unknown record's point
      run.records({move(3000, 3000), unknown, pen(1), draw(6000, 4000)});
      ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
      ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
      EXPECT_EQ(run.pixel(600, 279), 1);
      EXPECT_EQ(run.pixel(450, 129), 0);
    }
    {
      PreviewRun run;  // with a pen: the unknown record is passed over
      run.records({pen(1), move(3000, 3000), unknown, draw(6000, 4000)});
      ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
      ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
      EXPECT_EQ(run.pixel(600, 279), 0);
      EXPECT_EQ(run.pixel(450, 129), 1);
    }
  }
}

TEST(OriginMarker, DrawnAtThePlotOriginOnThePageView) {
  PreviewRun run;
  // The diagonal stays clear of the marker: it crosses column 100 at row 404 and column 126 near
  // row 385, both below the horizontal axis on row 379. The marker pixels checked are therefore
  // not overdrawn by the plot.
  run.records({pen(1), move(-1000, -1000), draw(5390, 3790)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  ASSERT_EQ(run.show(run.page(-1000, -1000, 5390, 3790)), std::nullopt);
  // O = (100, 379); the vertical axis is 0.45 units (25 pixels) high, the horizontal 0.45
  // units (26 pixels) long.
  EXPECT_EQ(run.pixel(100, 379 - 10), kMarkerColour);
  EXPECT_EQ(run.pixel(100, 379 - 25), kMarkerColour);
  EXPECT_EQ(run.pixel(100 + 20, 379), kMarkerColour);
  EXPECT_EQ(run.pixel(100 + 26, 379), kMarkerColour);
  EXPECT_EQ(run.pixel(100, 379 - 26), 0);  // just above the axis
}

TEST(ScreenSetUp, PaletteOfEachScreenFormat) {
  using core::OutputFormat;
  using platform::Rgb;
  const struct {
    OutputFormat format;
    int colours;
    int index;
    Rgb want;
  } cases[] = {
      {OutputFormat::SCRN, 16, 0, {0, 0, 0}},        {OutputFormat::SCRN, 16, 1, {170, 170, 170}},
      {OutputFormat::SCRN, 16, 6, {170, 0, 170}},    {OutputFormat::SCRN, 16, 8, {113, 113, 113}},
      {OutputFormat::SCRN, 16, 15, {255, 255, 255}}, {OutputFormat::SCRNI, 16, 0, {170, 170, 170}},
      {OutputFormat::SCRNI, 16, 1, {0, 0, 0}},       {OutputFormat::SCRNI, 16, 15, {0, 0, 0}},
      {OutputFormat::SCRNI, 16, 2, {170, 0, 0}},     {OutputFormat::SCRNM, 2, 0, {0, 0, 0}},
      {OutputFormat::SCRNM, 2, 1, {255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.format)) + " colour " + std::to_string(c.index));
    PreviewRun run;
    // An empty script is enough, because with a mouse present the set-up shows no message that
    // waits for a key.
    ASSERT_EQ(run.open("", c.format), std::nullopt);
    EXPECT_EQ(run.screen().colours(), c.colours);
    EXPECT_EQ(run.screen().pixels().palette(c.index), c.want);
    // The map is the same for all three formats, even with two colours. Entry 9 repeats colour 8
    // for the origin marker.
    EXPECT_EQ(run.ctx.screen.colourMap, (std::array<std::int32_t, 11>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 15}));
    EXPECT_EQ(run.ctx.screen.lastColumn, 639);
    EXPECT_EQ(run.ctx.screen.lastRow, 479);
    EXPECT_EQ(run.ctx.screen.textRows, 30);
    EXPECT_TRUE(run.ctx.screen.mousePresent);
  }
}

TEST(ScreenSetUp, TwoColourScreenDrawsEveryPenInColourOne) {
  PreviewRun run;
  run.records({move(1000, 2000), pen(7), draw(5000, 2000)});
  ASSERT_EQ(run.open(at(100, "key esc"), core::OutputFormat::SCRNM), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  // The colour map still holds 7 for pen 7 on this screen, yet the pixel must come out as 1, the
  // only colour besides the ground.
  EXPECT_EQ(run.pixel(300, 279), 1);
}

TEST(ScreenSetUp, NoDisplayStopsWithTheModeMessages) {
  using core::OutputFormat;
  const struct {
    OutputFormat format;
    const char* mode;
  } cases[] = {{OutputFormat::SCRN, "Graphics mode not 640*480*16"},
               {OutputFormat::SCRNI, "Graphics mode not 640*480*16"},
               {OutputFormat::SCRNM, "Graphics mode not 640*480*2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    PreviewRun run;
    // Any of these variables could give the preview a display to open. Unsetting them affects the
    // whole process, so tests that run later in it do not see them either.
    for (const char* name : {"TAVO_SCREEN", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) ::unsetenv(name);
    run.run.options.outputFormat = c.format;
    // Stays empty if enter_screen returns normally, so the comparison below also fails when no
    // stop is thrown.
    std::optional<std::string> stop;
    try {
      preview::enter_screen(run.ctx);
    } catch (const core::FatalStop& s) {
      stop = s.stop_line();
    }
    EXPECT_EQ(stop, "STOP [EXTRCT]");
    EXPECT_EQ(run.lines(), (std::vector<std::string>{c.mode, "Screen preview not available"}));
    EXPECT_FALSE(run.ctx.screen.device);
  }
}

TEST(NoMouse, WarningWaitsForOneKeyAndOnlyEscLeavesThePage) {
  PreviewRun run;
  run.records({pen(1), draw(6390, 4790)});
  // Key a answers the warning during open. Keys x and f1 reach the shown page and must do nothing:
  // the capture at 500 still happens, and no SCREEN.001 is written. Esc at 600 ends the page, so
  // the capture at 700 is never taken.
  const std::string script = at(100, "key a") + at(200, "capture page") + at(300, "key x") +
                             at(400, "key f1") + at(500, "capture drawn") + at(600, "key esc") +
                             at(700, "capture after");
  ASSERT_EQ(run.open(script, core::OutputFormat::SCRN, false), std::nullopt);
  EXPECT_FALSE(run.ctx.screen.mousePresent);
  EXPECT_GT(message_row_pixels(run.screen().pixels().indices(), 2), 100);  // the warning, in colour 2
  EXPECT_GE(run.screen().now(), 100);
  EXPECT_LT(run.screen().now(), 200);  // one key, no more
  ASSERT_EQ(run.show(run.page(0, 0, 6390, 4790)), std::nullopt);
  ASSERT_EQ(run.screen().captures().size(), 2u);  // left at Esc, before the last capture
  EXPECT_EQ(run.screen().captures()[1].name, "drawn");
  EXPECT_EQ(message_row_pixels(run.capture(1), 2), 0);  // the page was cleared for drawing
  EXPECT_FALSE(std::filesystem::exists(run.dir / "SCREEN.001"));
}

TEST(ProcessingText, WrittenOnTheLastRowInColourOne) {
  PreviewRun run;
  ASSERT_EQ(run.open(""), std::nullopt);
  preview::show_processing(run.ctx);
  EXPECT_GT(message_row_pixels(run.screen().pixels().indices(), 1), 50);
}

TEST(OtherView, ZoomTooDeepRestoresTheLastView) {
  PreviewRun run;
  run.records({pen(1), move(0, 0), draw(639, 479)});
  int t = 100;
  // One pixel wide on a page of one step per pixel: a view 1 step wide and 1 step high.
  std::string script = support::drag(t, 100, 100, 101, 100);
  // drag moves t past its own events, so it stands in a statement of its own: within one
  // expression with at(t, ...) the order of evaluation would not be fixed. Key a lies between the
  // captures, giving one with the message and one after it.
  script += at(t, "capture message") + at(t + 100, "key a") + at(t + 200, "capture restored") + at(t + 300, "key esc");
  ASSERT_EQ(run.open(script), std::nullopt);
  ASSERT_EQ(run.show(run.page(0, 0, 639, 479)), std::nullopt);
  ASSERT_EQ(run.screen().captures().size(), 2u);
  EXPECT_GT(message_row_pixels(run.capture(0), 2), 100);
  EXPECT_EQ(message_row_pixels(run.capture(1), 2), 0);
  // The refused zoom must leave no entry behind: level 1 is the page view.
  EXPECT_EQ(run.ctx.screen.zoomLevel, 1);
  EXPECT_EQ(run.ctx.screen.view, (preview::ViewWindow{0, 0, 639, 479}));
  EXPECT_EQ(run.capture(1)[639], 1);  // the page view again: the top right corner
  EXPECT_EQ(run.count_of(run.capture(1), kMarkerColour), 0);  // redrawn as a view, no marker
}

TEST(DrawingPass, ReadErrorOfTheVectorFileStops) {
  PreviewRun run;
  run.records({pen(1), draw(100, 100)});
  ASSERT_EQ(run.open(at(100, "key esc")), std::nullopt);
  auto page = run.page(0, 0, 6390, 4790);
  // The file holds two records, a pen and a draw, so reading up to record 5 fails inside the
  // drawing pass.
  page.lastRecord = 5;  // beyond the file
  EXPECT_EQ(run.show(page), "STOP [CCVGA]");
  EXPECT_EQ(run.lines().back(), "Read error temporary data file");
}

}  // namespace

namespace {

TEST(ExtremePages, DrawZoomAndSaveWithoutFault) {
  // Written as a subtraction because 2147483648 does not fit an int.
  constexpr std::int32_t kMin = -2147483647 - 1, kMax = 2147483647;
  const struct {
    const char* name;
    // Some extents do not fit 32 bits: from kMin to 0 is 2147483648 steps, one more than kMax, and
    // the whole range is 4294967295. Width and height must not be computed in the type of the
    // corners.
    std::int32_t xmin, ymin, xmax, ymax;
  } cases[] = {
      {"whole 32-bit range", kMin, kMin, kMax, kMax},
      {"one step high, widest", 0, 0, kMax, 1},
      {"one step wide, highest", 0, 0, 1, kMax},
      {"far left, one step high", kMin, 0, 0, 1},
      {"far down, one step wide", 0, kMin, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PreviewRun run;
    // The pen 2 lines run to the ends of the number range, so on the narrow pages they reach far
    // outside the view and must be cut to it.
    run.records({pen(1), move(c.xmin, c.ymin), draw(c.xmax, c.ymax), draw(c.xmin, c.ymax), draw(c.xmax, c.ymin),
                 pen(2), move(kMin, kMax), draw(kMax, kMin), draw(0, 0), draw(kMin, kMin)});
    int t = 100;
    std::string script = support::drag(t, 0, 0, 639, 479);
    // A tiny selection of 2 by 3 pixels, followed by one dragged backwards from the bottom right
    // corner to the top left.
    script += support::drag(t, 300, 200, 302, 203);
    script += support::drag(t, 639, 479, 0, 0);
    script += at(t, "key f1") + at(t + 100, "press right") + at(t + 130, "release right") + at(t + 300, "key f1") +
              at(t + 400, "key esc");
    ASSERT_EQ(run.open(script), std::nullopt);
    ASSERT_EQ(run.show(run.page(c.xmin, c.ymin, c.xmax, c.ymax)), std::nullopt);
    // Only a lower bound is set for the level. The two files show that both f1 keys, before and
    // after the right click, still saved a view.
    EXPECT_GE(run.ctx.screen.zoomLevel, 1);
    EXPECT_TRUE(std::filesystem::exists(run.dir / "SCREEN.001"));
    EXPECT_TRUE(std::filesystem::exists(run.dir / "SCREEN.002"));
  }
}

}  // namespace
