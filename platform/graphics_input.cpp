// The reader of input scripts (TAVO_EVENTS): one timed mouse or keyboard event a line.
#include "platform/graphics_input.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/keyboard.h"

namespace platform {
namespace {

// Reads a script line by line into timed events: the first word is the time, the second the kind,
// and the rest depends on the kind. Names of buttons and keys go through button_bits and key_code,
// whose 0 and -1 mean an unknown name and end the reading with an error. A drag is expanded into
// ordinary moves, a press and a release, so no event kind exists for it. A script read to its end
// is finally sorted by time, so its lines may stand in any order.
int button_bits(std::string_view name) {
  if (name == "left") return kLeftButton;
  if (name == "right") return kRightButton;
  if (name == "middle") return kMiddleButton;
  return 0;
}

int key_code(const std::string& name) {
  static constexpr struct {
    std::string_view name;
    int code;
  } kNames[] = {{"esc", kEscape}, {"enter", 13}, {"space", ' '}, {"plus", '+'}, {"minus", '-'},
                {"home", kExtendedBase + 71}, {"up", kExtendedBase + 72}, {"pgup", kExtendedBase + 73},
                {"left", kExtendedBase + 75}, {"right", kExtendedBase + 77}, {"end", kExtendedBase + 79},
                {"down", kExtendedBase + 80}, {"pgdn", kExtendedBase + 81}};
  for (const auto& k : kNames)
    if (name == k.name) return k.code;
  // The size and first-digit tests make sure stoi has a digit to read. f1 gives kF1 and f10 gives
  // kF1 + 9, while f11 passes this test but fails the range and ends as unknown.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] >= '1' && name[1] <= '9') {
    const int n = std::stoi(name.substr(1));
    if (n >= 1 && n <= 10) return kF1 + n - 1;
  }
  // Tested before the number form, so a single digit is the character: 5 gives 53, the code of
  // '5', whereas 13 gives the number 13. The limit of five digits further down keeps stoi from
  // overflowing.
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      name.size() <= 5)
    return std::stoi(name);
  return -1;
}

// A drag as the events it is made of: 100 ms from the press to the release.
void append_drag(std::vector<ScriptEvent>& events, std::int64_t t, int button, bool shift, int c0, int r0, int c1,
                 int r1) {
  // Move and press share the time t, so their order here matters: the button has to go down when
  // the mouse is already at the first point.
  events.push_back({.timeMs = t, .kind = ScriptEvent::Kind::Move, .a = c0, .b = r0, .shift = false, .name = {}});
  events.push_back(
      {.timeMs = t, .kind = ScriptEvent::Kind::Press, .a = button, .b = 0, .shift = shift, .name = {}});
  // Moves fall at 20, 40, 60 and 80 ms. From column 10 to 50 they go to 20, 30, 40 and 50; the
  // last one hits the end exactly, since multiplying comes before dividing by 4.
  for (int i = 1; i <= 4; ++i)
    events.push_back({.timeMs = t + 20 * i, .kind = ScriptEvent::Kind::Move, .a = c0 + (c1 - c0) * i / 4,
                      .b = r0 + (r1 - r0) * i / 4, .shift = false, .name = {}});
  events.push_back(
      {.timeMs = t + 100, .kind = ScriptEvent::Kind::Release, .a = button, .b = 0, .shift = false, .name = {}});
}

}  // namespace

ParsedScript parse_script(std::string_view text) {
  ParsedScript out;
  // With parentheses instead of braces this would declare a function.
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    auto bad = [&](const std::string& why) { out.error = "line " + std::to_string(number) + ": " + why; };
    ScriptEvent e;
    char* end = nullptr;
    const long long t = std::strtoll(first.c_str(), &end, 10);
    // The whole word has to be a number: 12x stops strtoll at the x and is refused.
    if (end == nullptr || *end != '\0' || t < 0) {
      bad("time expected");
      return out;
    }
    e.timeMs = t;
    std::string kind;
    words >> kind;
    if (kind == "move") {
      if (!(words >> e.a >> e.b)) {
        bad("move needs a column and a row");
        return out;
      }
      e.kind = ScriptEvent::Kind::Move;
    } else if (kind == "press" || kind == "release") {
      std::string button, modifier;
      words >> button >> modifier;
      e.a = button_bits(button);
      if (e.a == 0) {
        bad("button left, right or middle expected");
        return out;
      }
      e.shift = modifier == "shift";
      e.kind = kind == "press" ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
    } else if (kind == "drag") {
      std::string button, modifier;
      int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
      words >> button;
      const int bits = button_bits(button);
      if (bits == 0) {
        bad("button left, right or middle expected");
        return out;
      }
      if (!(words >> c0 >> r0 >> c1 >> r1)) {
        bad("drag needs two columns and rows");
        return out;
      }
      words >> modifier;
      append_drag(out.events, t, bits, modifier == "shift", c0, r0, c1, r1);
      // The drag has already added its own events, so the push at the end of the loop must be
      // skipped.
      continue;
    } else if (kind == "wheel") {
      std::string direction;
      words >> direction;
      if (direction != "up" && direction != "down") {
        bad("wheel up or down expected");
        return out;
      }
      int clicks = 1;
      // A word that is not a number sets clicks to 0, so the default is put back here.
      if (!(words >> clicks)) clicks = 1;
      if (clicks < 1 || clicks > 100) {
        bad("wheel clicks 1 to 100 expected");
        return out;
      }
      e.a = direction == "up" ? clicks : -clicks;
      e.kind = ScriptEvent::Kind::Wheel;
    } else if (kind == "resize") {
      if (!(words >> e.a >> e.b) || e.a < 1 || e.b < 1 || e.a > 8192 || e.b > 8192) {
        bad("resize needs a width and a height of 1 to 8192");
        return out;
      }
      e.kind = ScriptEvent::Kind::Resize;
    } else if (kind == "key") {
      std::string name;
      words >> name;
      e.a = key_code(name);
      if (e.a < 0) {
        bad("unknown key '" + name + "'");
        return out;
      }
      e.kind = ScriptEvent::Kind::Key;
    } else if (kind == "capture") {
      words >> e.name;
      e.kind = ScriptEvent::Kind::Capture;
    } else if (kind == "close") {
      e.kind = ScriptEvent::Kind::Close;
    } else {
      bad("unknown event '" + kind + "'");
      return out;
    }
    out.events.push_back(e);
  }
  // Stable, because events of equal time must keep their order in the script, and a drag's first
  // move must stay ahead of its press.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
  return out;
}

}  // namespace platform
