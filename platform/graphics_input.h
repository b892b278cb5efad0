// The input of the graphics screen: what the mouse and the keyboard have said, and the script
// of timed events that stands in for them when tests drive the screen.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Mouse buttons as the mouse driver reports them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// What the mouse and the keyboard have said so far.
struct InputState {
  int buttons = 0;
  int pressed = 0;  // buttons pressed since the last reading, even if released again
  int column = 0;
  int row = 0;
  std::deque<int> keys;
  bool closed = false;  // the window was closed or the script has ended
};

// One timed event of an input script.
struct ScriptEvent {
  enum class Kind { Move, Press, Release, Key, Capture, Close, Wheel, Resize };
  std::int64_t timeMs = 0;
  Kind kind = Kind::Move;
  int a = 0;  // column, button bits, key code, wheel clicks (positive up) or width
  int b = 0;  // row or height
  bool shift = false;  // a press with Shift held
  std::string name;  // capture file
};

// An input script, one event a line: "<ms> move <column> <row>", "<ms> press left|right|middle
// [shift]", "<ms> release left|right|middle", "<ms> key <name>|<number>|<character>" (names:
// esc, f1 to f10, enter, space, plus, minus, home, end, pgup, pgdn, up, down, left, right),
// "<ms> drag left|right|middle <column> <row> <column> <row> [shift]" (a press at the first
// point, four moves to the second and the release, over 100 ms), "<ms> wheel up|down [<clicks>]",
// "<ms> resize <width> <height>", "<ms> capture <file.png>", "<ms> close". Times count from the
// opening of the screen; blank lines and lines starting with '#' are skipped. A line that
// cannot be read is an error. The graphics screen ignores wheel and resize.
struct ParsedScript {
  std::vector<ScriptEvent> events;
  std::string error;  // "line N: ..." when a line could not be read
};
ParsedScript parse_script(std::string_view text);
// The script TAVO_EVENTS names, or nothing when it names none; a script that cannot be read
// is reported on the error output and gives the events before the bad line.
std::optional<std::vector<ScriptEvent>> script_from_environment();

}  // namespace platform
