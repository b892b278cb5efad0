// The reader of input scripts (TAVO_EVENTS): one timed mouse or keyboard event a line.
#include "platform/graphics_input.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/keyboard.h"

namespace platform {
namespace {

int button_bits(std::string_view name) {
  if (name == "left") return kLeftButton;
  if (name == "right") return kRightButton;
  if (name == "middle") return kMiddleButton;
  return 0;
}

int key_code(const std::string& name) {
  if (name == "esc") return kEscape;
  if (name == "f1") return kF1;
  if (name == "enter") return 13;
  if (name == "space") return ' ';
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      name.size() <= 5)
    return std::stoi(name);
  return -1;
}

}  // namespace

ParsedScript parse_script(std::string_view text) {
  ParsedScript out;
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
      std::string button;
      words >> button;
      e.a = button_bits(button);
      if (e.a == 0) {
        bad("button left, right or middle expected");
        return out;
      }
      e.kind = kind == "press" ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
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
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.timeMs < b.timeMs; });
  return out;
}

}  // namespace platform
