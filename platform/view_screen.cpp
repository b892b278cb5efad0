// The viewer's screen: a window or memory, with input from the window or from a script.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/graphics_framebuffer.h"
#include "platform/view_window.h"

namespace platform {

// Splits each pixel into three bytes, red first: 0x112233 becomes 0x11, 0x22, 0x33. The casts drop
// the higher bits.
std::vector<std::uint8_t> encode_png(const Picture& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  for (const std::uint32_t p : picture.pixels) {
    rgb.push_back(static_cast<std::uint8_t>(p >> 16));
    rgb.push_back(static_cast<std::uint8_t>(p >> 8));
    rgb.push_back(static_cast<std::uint8_t>(p));
  }
  return encode_png_rgb(rgb, picture.width, picture.height);
}

// The pointer position and Shift are carried from event to event, so that each view event is
// complete. A Move to 10,20, a Press with Shift and a Move to 30,40 give a second motion at 30,40
// with shift still true.
std::vector<ViewEvent> view_events(std::span<const ScriptEvent> script) {
  std::vector<ViewEvent> out;
  int x = 0, y = 0;
  bool shift = false;
  for (const ScriptEvent& e : script) {
    ViewEvent v;
    switch (e.kind) {
      case ScriptEvent::Kind::Move:
        x = e.a;
        y = e.b;
        v.kind = ViewEvent::Kind::Motion;
        break;
      case ScriptEvent::Kind::Press:
        shift = e.shift;
        v.kind = ViewEvent::Kind::Press;
        break;
      case ScriptEvent::Kind::Release: v.kind = ViewEvent::Kind::Release; break;
      case ScriptEvent::Kind::Key: v.kind = ViewEvent::Kind::Key; break;
      case ScriptEvent::Kind::Wheel: v.kind = ViewEvent::Kind::Wheel; break;
      case ScriptEvent::Kind::Resize: v.kind = ViewEvent::Kind::Resize; break;
      case ScriptEvent::Kind::Capture: v.kind = ViewEvent::Kind::Capture; break;
      case ScriptEvent::Kind::Close: v.kind = ViewEvent::Kind::Close; break;
    }
    v.x = x;
    v.y = y;
    v.shift = shift;
    if (e.kind == ScriptEvent::Kind::Press || e.kind == ScriptEvent::Kind::Release) v.button = e.a;
    if (e.kind == ScriptEvent::Kind::Key) v.key = e.a;
    if (e.kind == ScriptEvent::Kind::Wheel) v.wheel = e.a;
    // Only the event takes the new size; the carried x and y still hold the pointer for the events
    // that follow.
    if (e.kind == ScriptEvent::Kind::Resize) {
      v.x = e.a;
      v.y = e.b;
    }
    // Cleared only after v.shift was set, so the release still reports the Shift of its press and
    // later events do not.
    if (e.kind == ScriptEvent::Kind::Release) shift = false;
    v.name = e.name;
    v.timeMs = e.timeMs;
    out.push_back(std::move(v));
  }
  return out;
}

// A screen without a window always counts as scripted, because next_event uses window_ unchecked
// when scripted_ is false. The test reads the member window_, which is declared, and so
// initialised, before scripted_.
ViewScreen::ViewScreen(std::unique_ptr<ViewWindow> window, int width, int height, std::vector<ScriptEvent> script,
                       bool scripted)
    : window_(std::move(window)),
      width_(width),
      height_(height),
      script_(view_events(script)),
      scripted_(scripted || !window_) {
  // The window may have opened at another size than the one asked for.
  if (window_) window_->size(width_, height_);
}

ViewScreen::~ViewScreen() = default;

void ViewScreen::present(const Picture& picture) {
  if (window_) window_->present(picture);
}

void ViewScreen::set_title(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (window_) window_->set_title(title);
}

bool ViewScreen::next_event(ViewEvent& event, int timeoutMs) {
  if (!scripted_) {
    if (!window_->next_event(event, timeoutMs)) return false;
    if (event.kind == ViewEvent::Kind::Resize) {
      width_ = std::max(1, event.x);
      height_ = std::max(1, event.y);
    }
    return true;
  }
  // A window shown beside a script is only kept alive; closing it still ends the run.
  if (window_) {
    ViewEvent ignored;
    // Everything but a close is dropped here, resizes of the real window too, so width_ and
    // height_ follow the script alone.
    while (window_->next_event(ignored, 0)) {
      if (ignored.kind == ViewEvent::Kind::Close) {
        event = ignored;
        return true;
      }
    }
  }
  // next_ stays at the end, so further calls go on giving Close.
  if (next_ >= script_.size()) {
    event = ViewEvent{};
    event.kind = ViewEvent::Kind::Close;
    return true;
  }
  event = script_[next_++];
  if (event.kind == ViewEvent::Kind::Resize) {
    width_ = event.x;
    height_ = event.y;
  }
  return true;
}

std::unique_ptr<ViewScreen> open_view_screen(int width, int height, const std::string& title) {
  const char* screen = std::getenv("TAVO_SCREEN");
  const bool memory = screen != nullptr && std::string(screen) == "memory";
  auto script = script_from_environment();
  std::unique_ptr<ViewWindow> window;
  if (!memory) {
    window = open_view_window(width, height, title);
    if (!window) return nullptr;
  }
  // A memory screen without a script gets an empty one, and its first next_event gives Close.
  // Moving the events out of script leaves has_value() true, so the order in which the arguments
  // are evaluated does not matter.
  auto out = std::make_unique<ViewScreen>(std::move(window), width, height,
                                          script ? std::move(*script) : std::vector<ScriptEvent>{},
                                          memory || script.has_value());
  out->set_title(title);
  if (const char* folder = std::getenv("TAVO_CAPTURE"); folder != nullptr) out->set_capture_folder(folder);
  return out;
}

}  // namespace platform
