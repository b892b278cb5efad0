// The graphics screen the environment asks for: in memory or in a window, with the mouse or
// without, driven by a script or by the user, capturing every page or not.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/graphics.h"

namespace platform {

std::optional<std::vector<ScriptEvent>> script_from_environment() {
  const char* path = std::getenv("TAVO_EVENTS");
  if (path == nullptr || *path == '\0') return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = parse_script(text.str());
  if (!in.is_open()) parsed.error = "cannot read " + std::string(path);
  if (!parsed.error.empty()) std::fprintf(stderr, "TAVO_EVENTS: %s\n", parsed.error.c_str());
  return std::move(parsed.events);
}

std::unique_ptr<GraphicsScreen> open_graphics(int colours) {
  auto env = [](const char* name) -> std::string {
    const char* v = std::getenv(name);
    return v == nullptr ? std::string() : std::string(v);
  };
  const bool memory = env("TAVO_SCREEN") == "memory";
  const bool mouse = env("TAVO_MOUSE") != "none";
  std::vector<ScriptEvent> events;
  bool scripted = memory;
  if (auto script = script_from_environment()) {
    scripted = true;
    events = std::move(*script);
  }
  std::unique_ptr<Window> window;
  if (!memory) {
    window = open_window(colours);
    if (!window) return nullptr;
  }
  auto screen = std::make_unique<GraphicsScreen>(colours, std::move(window), mouse, std::move(events), scripted);
  if (const std::string folder = env("TAVO_CAPTURE"); !folder.empty()) screen->set_capture_folder(folder);
  return screen;
}

}  // namespace platform
