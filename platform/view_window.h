// The viewer's screen: a resizable true-colour window that shows a picture drawn at the
// window's own size and reports the mouse (buttons, motion, wheel), keys with their Shift
// state, resizes and the close. Input comes from the window or from a script of events (the
// same TAVO_EVENTS syntax as the graphics screen), and the screen can live in memory without a
// window for tests.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_input.h"

namespace platform {

// One thing the user did.
struct ViewEvent {
  enum class Kind { Motion, Press, Release, Wheel, Key, Resize, Capture, Close };
  Kind kind = Kind::Motion;
  int x = 0;  // window pixels: the pointer, or the new width of a resize
  int y = 0;  // the new height of a resize
  int button = 0;  // kLeftButton, kRightButton or kMiddleButton
  int wheel = 0;   // clicks of the wheel, positive away from the user
  int key = 0;     // as the keyboard reports it: characters, kEscape, kF1, kExtendedBase + scan code
  bool shift = false;
  std::string name;  // file of a scripted capture
  std::int64_t timeMs = -1;  // a scripted event's time; -1 for the window's, which happen now
};

// A picture in 0xRRGGBB pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The picture as a PNG file (8-bit RGB).
std::vector<std::uint8_t> encode_png(const Picture& picture);

// The window of a window system behind the viewer.
class ViewWindow {
 public:
  virtual ~ViewWindow() = default;
  virtual void present(const Picture& picture) = 0;
  virtual void set_title(const std::string& title) = 0;
  // The size of the drawing area in pixels.
  virtual void size(int& width, int& height) const = 0;
  // The next event, waiting at most timeoutMs for it (0: only what is there).
  virtual bool next_event(ViewEvent& event, int timeoutMs) = 0;
  // Pixels per inch of the display the window is on (96 when the system does not say).
  virtual int dots_per_inch() const { return kDefaultDotsPerInch; }
  static constexpr int kDefaultDotsPerInch = 96;
};

// A resizable window of about that size, or nothing when no display is available. The build
// links one backend: view_window_sdl.cpp, or view_window_none.cpp without SDL2.
std::unique_ptr<ViewWindow> open_view_window(int width, int height, const std::string& title);

// The screen as the viewer uses it: a window, or memory alone, and input from the window or a
// script. Scripted time is counted, not waited for: every event of the script comes at once,
// in order, and the viewer finishes each picture before it takes the next one.
class ViewScreen {
 public:
  ViewScreen(std::unique_ptr<ViewWindow> window, int width, int height, std::vector<ScriptEvent> script,
             bool scripted);
  ViewScreen(const ViewScreen&) = delete;
  ViewScreen& operator=(const ViewScreen&) = delete;
  ~ViewScreen();

  int width() const { return width_; }
  int height() const { return height_; }
  bool scripted() const { return scripted_; }
  void present(const Picture& picture);
  void set_title(const std::string& title);
  const std::string& title() const { return title_; }
  // Pixels per inch of the window's display; 96 for a screen in memory.
  int dots_per_inch() const { return window_ ? window_->dots_per_inch() : ViewWindow::kDefaultDotsPerInch; }
  // With a capture folder, the viewer writes <folder>/page-<n>.png as each page is left.
  void set_capture_folder(std::string folder) { captureFolder_ = std::move(folder); }
  const std::string& capture_folder() const { return captureFolder_; }
  // The next event, waiting at most timeoutMs for the window; a script that has ended and a
  // closed window give Close.
  bool next_event(ViewEvent& event, int timeoutMs);

 private:
  std::unique_ptr<ViewWindow> window_;
  int width_;
  int height_;
  std::vector<ViewEvent> script_;
  std::size_t next_ = 0;
  bool scripted_;
  std::string title_;
  std::string captureFolder_;
};

// Script events as the viewer's events: a drag becomes press, moves and release.
std::vector<ViewEvent> view_events(std::span<const ScriptEvent> script);

// The viewer's screen the environment asks for (TAVO_SCREEN=memory, TAVO_EVENTS and
// TAVO_CAPTURE as for the graphics screen); nothing when a window is wanted and no display is
// available.
std::unique_ptr<ViewScreen> open_view_screen(int width, int height, const std::string& title);

}  // namespace platform
