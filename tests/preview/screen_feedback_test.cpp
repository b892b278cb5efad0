// What the user reads, hears and points with on the preview: the exact text of every message
// on the last text row and its colour, the tones and clicks of each situation, and the mouse
// cursor shown while a selection waits for its confirmation and after a message.
#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "preview/zoom.h"
#include "state/run_context.h"
#include "tests/preview/preview_fixture.h"

namespace {

using support::at;
using support::drag;
using support::draw;
using support::move;
using support::pen;
using support::PreviewRun;

// Plays situations of the preview and compares what reaches the user: message pixels, the list of
// sounds and the state of the mouse cursor. Each table row holds a Situation, which run_situation
// turns into records, a screen with scripted input and a shown page; the test then reads the
// captures or sounds. Message text is checked by drawing the expected string on a separate
// framebuffer and comparing the character cells pixel by pixel. Script times matter: a capture
// must fall after the event it observes and before the key that ends that state.
constexpr int kClickFrequency = 896;

// Every write to a file fails while it lives (a file size limit of 0 bytes).
class WritesFail {
 public:
  // The signal is ignored before the limit is set, since SIGXFSZ by default ends the process;
  // ignored, the write just returns an error. Only the soft limit drops to 0, because a process
  // without privileges cannot raise a lowered hard limit again. The limit holds for the whole
  // process, so the object should live no longer than the call under test.
  WritesFail() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
  }
  // Undoes the steps in reverse: the limit goes back first, so no write can meet the zero limit
  // once the old signal handling is restored.
  ~WritesFail() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the signal a second time, perhaps while another object
  // still relies on them.
  WritesFail(const WritesFail&) = delete;
  WritesFail& operator=(const WritesFail&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_ = SIG_DFL;
};

// One situation of the preview: records, an input script, how the page is shown.
struct Situation {
  // The tables fill these members by position, so their order matters: "true, false, true" after
  // the script means mouse present, files writable, deep page.
  const char* name;
  std::function<void(PreviewRun&)> prepare;  // before the screen is opened
  // A function and not a string, because drags need a running time t that is built up over several
  // statements.
  std::function<std::string()> script;
  bool mouse = true;
  bool failingWrites = false;  // files cannot be written while the page is shown
  bool deep = false;           // a page large enough for twenty levels of zoom
};

// Runs the situation: opens the screen and shows a page with a diagonal in pen 2 until the
// script ends. The page has one plotter step per pixel, or 2^20 steps per pixel when deep.
void run_situation(PreviewRun& run, const Situation& s) {
  // The deep page is 639 * 2^20 by 479 * 2^20 steps, which still fits 32 bits. Each zoom of the
  // long script about halves the view, so nineteen of them leave about 2 steps per pixel. The
  // ordinary page would become too deep long before.
  const std::int32_t xmax = s.deep ? 670040064 : 639, ymax = s.deep ? 502267904 : 479;
  run.records({pen(2), move(0, 0), draw(xmax, ymax)});
  // An empty function stands for no preparation; calling it would throw.
  if (s.prepare) s.prepare(run);
  ASSERT_EQ(run.open(s.script(), core::OutputFormat::SCRN, s.mouse), std::nullopt);
  // The records must be on disk before writing is blocked, otherwise the vector file itself would
  // fail and not the saved picture.
  ASSERT_TRUE(run.run.vectors.flush());
  if (s.failingWrites) {
    WritesFail fail;
    ASSERT_EQ(run.show(run.page(0, 0, xmax, ymax)), std::nullopt);
  } else {
    ASSERT_EQ(run.show(run.page(0, 0, xmax, ymax)), std::nullopt);
  }
}

std::string nineteen_zooms_and_one_more(int& t) {
  std::string s;
  // The selection is 320 by 240 pixels, half the screen each way. With the page view this makes
  // twenty views, so the next left click already brings the limit message, without a drag.
  for (int i = 0; i < 19; ++i) s += drag(t, 100, 100, 420, 340);
  s += at(t, "press left") + at(t + 20, "release left");
  // Leaves t well after the click, so a capture at t sees the message.
  t += 200;
  return s;
}

// The pixels of the message row under the text: those text cells written on a cleared screen.
std::vector<std::uint8_t> rendered_text(int colour, const std::string& text) {
  platform::Framebuffer reference(16);
  reference.set_colour(colour);
  reference.text(0, platform::kTextRows - 1, text);
  std::vector<std::uint8_t> out;
  // A character cell is 8 pixels wide and 16 high: the 18 characters of "Processing plot..." take
  // 144 columns. Longer text is cut at the 640 columns of the screen.
  const int columns = std::min<int>(640, 8 * static_cast<int>(text.size()));
  for (int row = 464; row < 480; ++row)
    for (int column = 0; column < columns; ++column) out.push_back(static_cast<std::uint8_t>(reference.pixel(column, row)));
  return out;
}

// Collects the cells in the same order as rendered_text, ground pixels included. The diagonal of
// the page view starts at the lower left in the message's own colour, so the comparison also fails
// if the plot shows through behind the text.
std::vector<std::uint8_t> message_cells(const std::vector<std::uint8_t>& indices, std::size_t length) {
  std::vector<std::uint8_t> out;
  const int columns = std::min<int>(640, 8 * static_cast<int>(length));
  for (int row = 464; row < 480; ++row)
    for (int column = 0; column < columns; ++column) out.push_back(indices.at(static_cast<std::size_t>(row * 640 + column)));
  return out;
}

TEST(Messages, ExactTextOnTheLastTextRowInItsColour) {
  const struct {
    Situation situation;
    std::string text;
    int colour;
  } cases[] = {
      {{"zoom too deep", {}, [] {
          int t = 100;
          std::string s = drag(t, 100, 100, 101, 100);
          return s + at(t, "capture message") + at(t + 100, "key a") + at(t + 200, "key esc");
        }},
       "Zoom too deep - press any key to restore last zoom...", 2},
      {{"twenty-first zoom", {}, [] {
          int t = 100;
          std::string s = nineteen_zooms_and_one_more(t);
          return s + at(t, "capture message") + at(t + 100, "key a") + at(t + 200, "key esc");
        }, true, false, true},
       "Number of zooms too large, select initial image or last zoom - press any key...", 2},
      {{"thousandth shot", [](PreviewRun& run) { run.ctx.screen.shots = 999; },
        [] { return at(100, "key f1") + at(300, "capture message") + at(400, "key a") + at(500, "key esc"); }},
       "Incredible.  You've just gone beyond the limit of 999 shots - press any key...", 2},
      {{"file cannot be opened",
        [](PreviewRun& run) {
          // A directory with the name of the picture makes opening that file fail, and the file
          // inside keeps it from being removed as an empty directory.
          std::filesystem::create_directory(run.dir / "SCREEN.001");
          support::write_file(run.dir / "SCREEN.001" / "keep", "a file in the way");
        },
        [] { return at(100, "key f1") + at(300, "capture message") + at(400, "key a") + at(500, "key esc"); }},
       "Open error file .\\SCREEN.001 - press any key to continue...", 2},
      {{"file cannot be written", {},
        [] { return at(100, "key f1") + at(300, "capture message") + at(400, "key a") + at(500, "key esc"); }, true,
        true},
       "Write error output file - press any key to continue...", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation.name);
    PreviewRun run;
    run_situation(run, c.situation);
    // A failed ASSERT in run_situation leaves only that function, so the capture is checked for
    // here before it is read.
    ASSERT_GE(run.screen().captures().size(), 1u);
    EXPECT_EQ(message_cells(run.capture(0), c.text.size()), rendered_text(c.colour, c.text));
  }
}

TEST(Messages, SetUpTextsOnTheLastTextRow) {
  {
    SCOPED_TRACE("no mouse");
    PreviewRun run;
    // The key has ended the wait, but the warning stays on the screen until a page is drawn, so it
    // can be read after open.
    ASSERT_EQ(run.open(at(100, "key a"), core::OutputFormat::SCRN, false), std::nullopt);
    const std::string text = "Mouse driver not installed, zooming disabled - press any key to continue...";
    EXPECT_EQ(message_cells(run.screen().pixels().indices(), text.size()), rendered_text(2, text));
  }
  {
    SCOPED_TRACE("processing");
    PreviewRun run;
    ASSERT_EQ(run.open(""), std::nullopt);
    preview::show_processing(run.ctx);
    const std::string text = "Processing plot...";
    EXPECT_EQ(message_cells(run.screen().pixels().indices(), text.size()), rendered_text(1, text));
  }
}

// The sounds as the user hears them: "tone" for the warning tone (pitch 200, duration 150),
// "click" for the short click.
std::vector<std::string> heard(const platform::GraphicsScreen& g) {
  std::vector<std::string> out;
  for (const auto& s : g.sounds()) {
    // The tone must match in pitch and length, the click in pitch only. Other sounds keep their
    // numbers, so a failed comparison shows what was played.
    if (s.frequency == 200 && s.durationMs == 150) out.push_back("tone");
    else if (s.frequency == kClickFrequency) out.push_back("click");
    else out.push_back("other " + std::to_string(s.frequency) + " " + std::to_string(s.durationMs));
  }
  return out;
}

TEST(Sounds, ToneBeforeEveryMessageAndClicksAfterDrawingAndSaving) {
  // One click for the page and one for each of the nineteen zooms, then the tone of the refused
  // one. No click follows, so the key that ends the message must not draw the view again.
  std::vector<std::string> twentyClicksAndATone(20, "click");
  twentyClicksAndATone.push_back("tone");
  const struct {
    Situation situation;
    // The whole sequence must match, so silence is tested too. After a write error a click follows
    // the tone, after an open error none does. Past 999 shots the message sounds once, and the
    // second f1 is silent.
    std::vector<std::string> want;
  } cases[] = {
      {{"page drawn", {}, [] { return at(100, "key esc"); }}, {"click"}},
      {{"no mouse", {}, [] { return at(100, "key a") + at(200, "key esc"); }, false}, {"tone", "click"}},
      {{"right click at the page view", {},
        [] { return at(100, "press right") + at(130, "release right") + at(300, "key esc"); }},
       {"click", "click"}},
      {{"middle click at the page view", {},
        [] { return at(100, "press middle") + at(130, "release middle") + at(300, "key esc"); }},
       {"click", "click"}},
      {{"view saved", {}, [] { return at(100, "key f1") + at(300, "key esc"); }}, {"click", "click"}},
      {{"view cannot be written", {}, [] { return at(100, "key f1") + at(300, "key a") + at(500, "key esc"); }, true,
        true},
       {"click", "tone", "click"}},
      {{"file cannot be opened",
        [](PreviewRun& run) {
          std::filesystem::create_directory(run.dir / "SCREEN.001");
          support::write_file(run.dir / "SCREEN.001" / "keep", "a file in the way");
        },
        [] { return at(100, "key f1") + at(300, "key a") + at(500, "key esc"); }},
       {"click", "tone"}},
      {{"thousandth shot", [](PreviewRun& run) { run.ctx.screen.shots = 999; },
        [] { return at(100, "key f1") + at(300, "key a") + at(500, "key f1") + at(700, "key esc"); }},
       {"click", "tone"}},
      {{"zoom too deep", {},
        [] {
          int t = 100;
          std::string s = drag(t, 100, 100, 101, 100);
          // The last click of this case comes from restoring the view once key a has been pressed.
          return s + at(t + 100, "key a") + at(t + 300, "key esc");
        }},
       {"click", "tone", "click"}},
      {{"twenty-first zoom", {},
        [] {
          int t = 100;
          std::string s = nineteen_zooms_and_one_more(t);
          return s + at(t + 100, "key a") + at(t + 200, "key esc");
        }, true, false, true},
       twentyClicksAndATone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation.name);
    PreviewRun run;
    run_situation(run, c.situation);
    EXPECT_EQ(heard(run.screen()), c.want);
  }
}

TEST(Cursor, QuestionMarkWhileASelectionWaitsArrowOtherwise) {
  const struct {
    Situation situation;
    bool visible;
    // The hot spot identifies the cursor shape: (1, 1) is the arrow, (7, 7) the question mark.
    int hotColumn, hotRow;
  } cases[] = {
      {{"page shown", {}, [] { return at(100, "capture") + at(200, "key esc"); }}, true, 1, 1},
      {{"selection waits for its confirmation", {},
        [] {
          // Written out without drag, because the selection must stay unconfirmed: the button is
          // released and the capture comes before any further click.
          return at(100, "move 100 100") + at(120, "press left") + at(160, "move 300 150") + at(200, "release left") +
                 at(300, "capture") + at(400, "key esc");
        }},
       true, 7, 7},
      {{"zoomed view shown", {},
        [] {
          int t = 100;
          std::string s = drag(t, 100, 100, 300, 150);
          return s + at(t, "capture") + at(t + 100, "key esc");
        }},
       true, 1, 1},
      {{"limit message", {},
        [] {
          int t = 100;
          // While the limit message waits the cursor is hidden, but its shape is already the
          // arrow; the next case presses a key and expects it visible again.
          std::string s = nineteen_zooms_and_one_more(t);
          return s + at(t, "capture") + at(t + 100, "key esc");
        }, true, false, true},
       false, 1, 1},
      {{"after the limit message", {},
        [] {
          int t = 100;
          std::string s = nineteen_zooms_and_one_more(t);
          return s + at(t, "key a") + at(t + 100, "capture") + at(t + 200, "key esc");
        }, true, false, true},
       true, 1, 1},
      {{"after a saved view", {}, [] { return at(100, "key f1") + at(200, "capture") + at(300, "key esc"); }}, true, 1,
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation.name);
    PreviewRun run;
    run_situation(run, c.situation);
    ASSERT_EQ(run.screen().captures().size(), 1u);
    const auto& shot = run.screen().captures()[0];
    EXPECT_EQ(shot.cursorVisible, c.visible);
    EXPECT_EQ(shot.cursor.hotColumn, c.hotColumn);
    EXPECT_EQ(shot.cursor.hotRow, c.hotRow);
  }
}

TEST(Cursor, HiddenWhenThePageIsLeft) {
  PreviewRun run;
  run_situation(run, {"esc", {}, [] { return at(100, "key esc"); }});
  EXPECT_FALSE(run.screen().cursor_visible());
}

}  // namespace
