// The Window sub-command: corners from the pen, type and active flag, NOWINDOW, the listing
// lines and the refusals.
#include "pipeline/transform.h"
#include "state/run_context.h"
#include "symbols/window.h"
#include "tests/symbols/symbol_fixture.h"

namespace symbols_test {
namespace {

struct Windowed : CommandRun {
  using CommandRun::CommandRun;
  // The message carries just the type and the boundary code (0 minimum, 1 maximum), so the corner
  // is taken from the pen position set here. State stays in ctx between calls, which lets two
  // calls build one window.
  std::optional<std::string> mark(long long x, long long y, int type, int boundary) {
    ctx.plot.currentX = static_cast<std::int32_t>(x);
    ctx.plot.currentY = static_cast<std::int32_t>(y);
    Message m;
    support::window(m, type, boundary);
    load(m);
    return decode();
  }
};

// The minimum corner alone must not switch clipping on; the maximum corner completes the window.
// Type 0 is inclusive and 1 exclusive, and the second command overrides the type of the first.
// With noWindow the corners and the type are still stored, but active stays false.
TEST(WINDOW, TwoCommandsMakeTheWindow) {
  struct Case {
    const char* name;
    int secondType;
    bool noWindow;
    bool active, inclusive;
  };
  const Case cases[] = {
      {"inclusive", 0, false, true, true},
      {"the type of the last command counts", 1, false, true, false},
      {"NOWINDOW records the corners only", 0, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Windowed w;
    w.ctx.options.noWindow = c.noWindow;
    ASSERT_EQ(w.mark(1000, 2000, 0, 0), std::nullopt);
    EXPECT_FALSE(w.ctx.window.active) << "a minimum corner alone";
    ASSERT_EQ(w.mark(5000, 6000, c.secondType, 1), std::nullopt);
    const auto& win = w.ctx.window;
    EXPECT_EQ(win.xmin, 1000);
    EXPECT_EQ(win.ymin, 2000);
    EXPECT_EQ(win.xmax, 5000);
    EXPECT_EQ(win.ymax, 6000);
    EXPECT_EQ(win.active, c.active);
    EXPECT_EQ(win.inclusive, c.inclusive);
  }
}

TEST(WINDOW, ClipsLaterMoves) {
  Windowed w;
  ASSERT_EQ(w.mark(0, 0, 0, 0), std::nullopt);
  ASSERT_EQ(w.mark(100, 100, 0, 1), std::nullopt);
  w.ctx.plot.lastX = w.ctx.plot.lastY = 0;
  // VECTOR takes Y before X: the line runs from (0, 0) to x = 300, y = 50 and leaves the window at
  // x = 100. One record is enough, since the start lies inside.
  pipeline::VECTOR(w.ctx, D, 50, 300);
  const auto r = w.records();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].x, 100) << "cut at the window's right edge";
}

TEST(WINDOW, ListingShowsCornerAndType) {
  Windowed w(true);
  ASSERT_EQ(w.mark(-12, 345, 1, 0), std::nullopt);
  EXPECT_EQ(w.last_lines(2), (std::vector<std::string>{
                                 "00000101  EXTENDED CHARACTER - Window, minimum boundary:        -12       345",
                                 "          (exclusive)"}));
  ASSERT_EQ(w.mark(7, 8, 0, 1), std::nullopt);
  EXPECT_EQ(w.last_lines(2), (std::vector<std::string>{
                                 "00000101  EXTENDED CHARACTER - Window, maximum boundary:          7         8",
                                 "          (inclusive)"}));
}

// Type and boundary are the third and fourth characters of the message, after 14 and 30, which
// gives the positions 3 and 4.
TEST(WINDOW, WrongTypeOrBoundaryStops) {
  struct Case {
    int type, boundary;
    std::string message;
    std::int32_t position;
  };
  const Case cases[] = {
      {2, 0, "EXTENDED CHARACTER - Window: Wrong window type", at(3)},
      {0, 2, "EXTENDED CHARACTER - Window: Wrong boundary code", at(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Windowed w;
    EXPECT_EQ(w.mark(0, 0, c.type, c.boundary), "WINDOW");
    EXPECT_EQ(w.last_lines(4), failure_lines({c.message}, c.position));
    EXPECT_FALSE(w.ctx.window.active);
  }
  Windowed w;
  // The boundary code is left out, so the type is accepted and the read of the fourth character
  // fails.
  w.load(std::vector<int>{14, 30, 0});
  EXPECT_EQ(w.decode(), "WINDOW");
  EXPECT_EQ(w.last_lines(4), failure_lines({"No more data in buffer"}, at(4)));
}

// The corner must be cleared along with the flag: xmax was 10 before the search address and has to
// be 0 afterwards.
TEST(WINDOW, SearchAddressSwitchesItOff) {
  Windowed w;
  ASSERT_EQ(w.mark(0, 0, 0, 0), std::nullopt);
  ASSERT_EQ(w.mark(10, 10, 0, 1), std::nullopt);
  Message m;
  m.search_address(5);
  w.load(m);
  ASSERT_EQ(w.decode(), std::nullopt);
  EXPECT_FALSE(w.ctx.window.active);
  EXPECT_EQ(w.ctx.window.xmax, 0);
}

}  // namespace
}  // namespace symbols_test
