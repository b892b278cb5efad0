// The graphics screen as the preview uses it: input from the window or from a script whose
// time is counted, the cursor and sounds it was given, and captures of the screen.
#include "platform/graphics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/keyboard.h"

namespace platform {
namespace {

constexpr int kLastColumn = kScreenWidth - 1;
constexpr int kLastRow = kScreenHeight - 1;
// One round of waiting: slept when the input is live, merely added to the clock when it is
// scripted.
constexpr int kPollMs = 10;
// A script ends (the window counts as closed) this long after its last event.
constexpr std::int64_t kScriptTailMs = 1000;

// A steady clock, so setting the system time cannot make nowMs_ jump.
std::int64_t clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Without a window the input is scripted whatever `scripted` says; step() relies on this when it
// polls the window without testing for it.
GraphicsScreen::GraphicsScreen(int colours, std::unique_ptr<Window> window, bool mousePresent,
                               std::vector<ScriptEvent> script, bool scripted)
    : screen_(colours),
      window_(std::move(window)),
      mousePresent_(mousePresent),
      script_(std::move(script)),
      scripted_(scripted || !window_),
      startMs_(clock_ms()) {
  input_.column = kScreenWidth / 2;
  input_.row = kScreenHeight / 2;
  if (window_) window_->present(screen_);
  screen_.mark_shown();
}

GraphicsScreen::~GraphicsScreen() = default;

// Applies the events up to nowMs_ in list order and stops at the first later one, so the script
// must be sorted by time. At 50 ms, events at 10, 40, 40 and 90 have their first three applied;
// nextEvent_ then waits at the fourth.
void GraphicsScreen::apply_due_events() {
  while (nextEvent_ < script_.size() && script_[nextEvent_].timeMs <= nowMs_) {
    const ScriptEvent& e = script_[nextEvent_++];
    switch (e.kind) {
      case ScriptEvent::Kind::Move:
        input_.column = std::clamp(e.a, 0, kLastColumn);
        input_.row = std::clamp(e.b, 0, kLastRow);
        break;
      case ScriptEvent::Kind::Press:
        input_.buttons |= e.a;
        // `buttons` is the present state, while `pressed` keeps the press until mouse() reads it,
        // even if the release falls in the same step.
        input_.pressed |= e.a;
        break;
      case ScriptEvent::Kind::Release: input_.buttons &= ~e.a; break;
      case ScriptEvent::Kind::Key: input_.keys.push_back(e.a); break;
      case ScriptEvent::Kind::Capture:
        captures_.push_back({e.name, screen_.indices(), cursorVisible_, cursorShape_});
        // Every capture is recorded in captures_; a name ending in .png is also written as a file.
        if (e.name.ends_with(".png") && !capture(e.name))
          std::fprintf(stderr, "TAVO_EVENTS: cannot write %s\n", e.name.c_str());
        break;
      case ScriptEvent::Kind::Close: input_.closed = true; break;
      case ScriptEvent::Kind::Wheel:
      case ScriptEvent::Kind::Resize: break;
    }
  }
  // With the last event at 2500 ms the screen counts as closed from 3500 ms, and an empty script
  // from 1000 ms. Without this, read_key() would loop forever once a script has no more keys.
  const std::int64_t last = script_.empty() ? 0 : script_.back().timeMs;
  if (nextEvent_ >= script_.size() && nowMs_ >= last + kScriptTailMs) input_.closed = true;
}

// The one place where time advances and input arrives. Drawing is presented first, so the user
// sees it before the program waits. Scripted time grows by exactly `ms` without sleeping, which
// makes a run repeatable; live time is read from the clock after the sleep.
void GraphicsScreen::step(int ms) {
  if (window_ && screen_.dirty()) {
    window_->present(screen_);
    screen_.mark_shown();
  }
  if (scripted_) {
    nowMs_ += ms;
    if (window_) {
      // While a script runs, the window is still polled, but of its input only closing counts.
      InputState ignored;
      window_->poll(ignored);
      if (ignored.closed) input_.closed = true;
    }
    apply_due_events();
    return;
  }
  window_->poll(input_);
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  nowMs_ = clock_ms() - startMs_;
}

bool GraphicsScreen::mouse_reset() {
  hide_cursor();
  return mousePresent_;
}

void GraphicsScreen::show_cursor() {
  // Recorded even without a window or a mouse, because captures store the cursor state.
  cursorVisible_ = true;
  if (window_ && mousePresent_) window_->show_cursor(true);
}

void GraphicsScreen::hide_cursor() {
  cursorVisible_ = false;
  if (window_) window_->show_cursor(false);
}

void GraphicsScreen::define_cursor(const CursorShape& shape) {
  cursorShape_ = shape;
  if (window_ && mousePresent_) window_->define_cursor(shape);
}

InputState GraphicsScreen::mouse() {
  step(kPollMs);
  InputState out;
  out.closed = input_.closed;
  // Without a mouse only `closed` is passed on; position and buttons keep their defaults.
  if (!mousePresent_) return out;
  // A click shorter than one poll still counts as a press.
  out.buttons = input_.closed ? 0 : (input_.buttons | input_.pressed);
  // Cleared once reported: a press and release within one step show as pressed in this call and as
  // released in the next.
  input_.pressed = 0;
  out.column = input_.column;
  out.row = input_.row;
  return out;
}

bool GraphicsScreen::key_waiting() {
  step(0);
  // Closing counts as a waiting key, in step with read_key(), which then returns kEscape instead
  // of blocking.
  return !input_.keys.empty() || input_.closed;
}

int GraphicsScreen::read_key() {
  for (;;) {
    if (!input_.keys.empty()) {
      const int k = input_.keys.front();
      input_.keys.pop_front();
      return k;
    }
    if (input_.closed) return kEscape;
    step(kPollMs);
  }
}

bool GraphicsScreen::escape_pressed() {
  step(0);
  const bool esc = input_.closed || std::find(input_.keys.begin(), input_.keys.end(), kEscape) != input_.keys.end();
  // The other waiting keys are thrown away too, so a later read_key() does not see what was typed
  // before this call.
  input_.keys.clear();
  return esc;
}

void GraphicsScreen::tone(int frequency, int durationMs) {
  // Recorded with or without a window, so a run without one still shows which sounds were asked
  // for.
  sounds_.push_back({frequency, durationMs});
  if (window_) window_->tone(frequency, durationMs);
}

void GraphicsScreen::click() { tone(896, 30); }

void GraphicsScreen::wait_second() {
  if (scripted_) {
    // One step of a whole second: the events that fall within it are applied together, in order.
    step(1000);
    return;
  }
  const std::int64_t until = nowMs_ + 1000;
  while (nowMs_ < until && !input_.closed) step(kPollMs);
}

bool GraphicsScreen::capture(const std::filesystem::path& file) const {
  const auto png = encode_png(screen_);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

void GraphicsScreen::page_left(int page) const {
  // An empty folder turns page captures off; otherwise page 3 goes to page-3.png in it, replacing
  // an earlier file.
  if (captureFolder_.empty()) return;
  const auto file = captureFolder_ / ("page-" + std::to_string(page) + ".png");
  if (!capture(file)) std::fprintf(stderr, "TAVO_CAPTURE: cannot write %s\n", file.string().c_str());
}

}  // namespace platform
