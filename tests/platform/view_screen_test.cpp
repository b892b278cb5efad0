// The viewer's screen without a window: the script lines the viewer adds (named keys, wheel,
// drag, Shift, resize), the script as the viewer's events, the screen in memory and the PNG of
// a picture of any size.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "platform/view_window.h"
#include "tests/support/png_pixels.h"

namespace {

using platform::ScriptEvent;
using platform::ViewEvent;

// Keys without a character are kExtendedBase plus a number, and f10 lies nine above f1. A single
// character stands for itself, so the key 2 gives the code of the digit and not the number 2.
TEST(ViewScript, NamedKeysAreTheCodesOfTheKeyboard) {
  const std::pair<const char*, int> cases[] = {
      {"pgup", platform::kExtendedBase + 73}, {"pgdn", platform::kExtendedBase + 81},
      {"home", platform::kExtendedBase + 71}, {"end", platform::kExtendedBase + 79},
      {"up", platform::kExtendedBase + 72},   {"down", platform::kExtendedBase + 80},
      {"left", platform::kExtendedBase + 75}, {"right", platform::kExtendedBase + 77},
      {"plus", '+'},                          {"minus", '-'},
      {"f1", platform::kF1},                  {"f10", platform::kF1 + 9},
      {"2", '2'},                             {"q", 'q'},
  };
  for (const auto& [name, code] : cases) {
    SCOPED_TRACE(name);
    const auto parsed = platform::parse_script("0 key " + std::string(name) + "\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.events.size(), 1u);
    EXPECT_EQ(parsed.events[0].a, code);
  }
}

// The way from (10, 20) to (50, 100) is cut into quarters of 10 columns and 20 rows, giving (20,
// 40), (30, 60), (40, 80) and the end point.
TEST(ViewScript, DragIsAPressFourMovesAndARelease) {
  const auto parsed = platform::parse_script("100 drag right 10 20 50 100 shift\n150 key esc\n");
  ASSERT_EQ(parsed.error, "");
  using K = ScriptEvent::Kind;
  // The drag is spread over 100 ms and sorted in with the other lines, so the Esc at 150 falls
  // between its second and third step.
  const std::vector<std::pair<K, std::pair<int, int>>> want{
      {K::Move, {10, 20}}, {K::Press, {2, 0}},   {K::Move, {20, 40}}, {K::Move, {30, 60}},
      {K::Key, {27, 0}},   {K::Move, {40, 80}},  {K::Move, {50, 100}}, {K::Release, {2, 0}}};
  ASSERT_EQ(parsed.events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(parsed.events[i].kind, want[i].first);
    EXPECT_EQ(parsed.events[i].a, want[i].second.first);
    EXPECT_EQ(parsed.events[i].b, want[i].second.second);
  }
  EXPECT_TRUE(parsed.events[1].shift);
  // The release comes last, 100 ms after the start at 100.
  EXPECT_EQ(parsed.events.back().timeMs, 200);
}

TEST(ViewScript, WheelResizeAndShiftPress) {
  const auto parsed = platform::parse_script("0 wheel up\n1 wheel down 3\n2 resize 800 600\n3 press left shift\n");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.events.size(), 4u);
  EXPECT_EQ(parsed.events[0].kind, ScriptEvent::Kind::Wheel);
  EXPECT_EQ(parsed.events[0].a, 1);
  // Wheel clicks carry their direction as a sign, up positive and down negative; without a number
  // the line means one click.
  EXPECT_EQ(parsed.events[1].a, -3);
  EXPECT_EQ(parsed.events[2].kind, ScriptEvent::Kind::Resize);
  EXPECT_EQ(parsed.events[2].a, 800);
  EXPECT_EQ(parsed.events[2].b, 600);
  EXPECT_TRUE(parsed.events[3].shift);
}

TEST(ViewScript, BadViewerLinesAreNamed) {
  // The ranges are checked as well as the words: zero clicks and a width of 0 are refused, and f11
  // is unknown although f10 is a key.
  const std::pair<const char*, const char*> cases[] = {
      {"1 wheel sideways\n", "line 1: wheel up or down expected"},
      {"1 wheel up 0\n", "line 1: wheel clicks 1 to 100 expected"},
      {"1 resize 800\n", "line 1: resize needs a width and a height of 1 to 8192"},
      {"1 resize 0 600\n", "line 1: resize needs a width and a height of 1 to 8192"},
      {"1 drag thumb 1 2 3 4\n", "line 1: button left, right or middle expected"},
      {"\n1 drag left 1 2 3\n", "line 2: drag needs two columns and rows"},
      {"1 key f11\n", "line 1: unknown key 'f11'"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::parse_script(text).error, error);
  }
}

// Buttons, wheel and keys happen where the pointer was last moved to; Shift lasts from its
// press to the release.
TEST(ViewScript, EventsHappenWhereThePointerIs) {
  const auto parsed = platform::parse_script("0 move 30 40\n1 wheel up 2\n2 press left shift\n3 move 50 60\n"
                                             "4 release left\n5 key s\n6 capture a.png\n");
  // Script events carry only their own values; view_events fills in the pointer position and the
  // Shift state that each one inherits from those before it.
  const auto events = platform::view_events(parsed.events);
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[1].kind, ViewEvent::Kind::Wheel);
  EXPECT_EQ(events[1].wheel, 2);
  // The wheel line has no position of its own and takes (30, 40) from the move before it.
  EXPECT_EQ(events[1].x, 30);
  EXPECT_EQ(events[1].y, 40);
  EXPECT_EQ(events[2].button, platform::kLeftButton);
  EXPECT_TRUE(events[2].shift);
  // The move has no shift word in the script. It is marked because it falls between a press with
  // Shift and its release.
  EXPECT_TRUE(events[3].shift);
  EXPECT_EQ(events[4].kind, ViewEvent::Kind::Release);
  EXPECT_EQ(events[4].x, 50);
  // The release ended the Shift state, so the key after it is plain.
  EXPECT_FALSE(events[5].shift);
  EXPECT_EQ(events[5].key, 's');
  EXPECT_EQ(events[6].name, "a.png");
}

TEST(ViewScreenInMemory, ResizeSetsTheSizeAndTheEndOfTheScriptCloses) {
  const auto parsed = platform::parse_script("0 resize 300 200\n");
  platform::ViewScreen screen(nullptr, 640, 480, parsed.events, true);
  // The resize is due at 0 but has not been fetched yet, so the starting size still holds. The new
  // size takes effect when next_event hands the event out.
  EXPECT_EQ(screen.width(), 640);
  ViewEvent e;
  ASSERT_TRUE(screen.next_event(e, 0));
  EXPECT_EQ(e.kind, ViewEvent::Kind::Resize);
  EXPECT_EQ(screen.width(), 300);
  EXPECT_EQ(screen.height(), 200);
  // Once the script is used up each further call returns Close again, so a loop that overlooks the
  // first one still ends.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(screen.next_event(e, 0));
    EXPECT_EQ(e.kind, ViewEvent::Kind::Close);
  }
}

TEST(ViewPng, PixelsOfAnySizeComeBack) {
  // Width and height differ, so exchanging them would show. 0x123456 has three different bytes,
  // which reveals colour channels written in the wrong order, something white or black could not.
  platform::Picture p{.width = 3, .height = 2, .pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0}};
  const auto bytes = platform::encode_png(p);
  // The file is decoded by the tests' own reader and compared with the original pixels, so the
  // whole way out and back is covered for a size other than the screen's.
  const auto back = support::read_png(std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.pixels, p.pixels);
}

}  // namespace
