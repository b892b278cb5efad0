// The graphics screen of the preview: the picture (graphics_framebuffer.h), the mouse cursor
// (graphics_cursor.h), the input of mouse, keyboard or a script of timed events
// (graphics_input.h) and the window that shows it (graphics_window.h), together with tone,
// click and waits. The picture is kept in memory and shown in a window scaled by a whole
// factor, so tests can drive the preview and capture it as PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_cursor.h"
#include "platform/graphics_framebuffer.h"
#include "platform/graphics_input.h"
#include "platform/graphics_window.h"

namespace platform {

// The graphics screen as the preview uses it.
class GraphicsScreen {
 public:
  // `window` may be empty (a screen in memory only); with a script, input comes from the
  // script alone and time is counted, not waited for.
  GraphicsScreen(int colours, std::unique_ptr<Window> window, bool mousePresent,
                 std::vector<ScriptEvent> script, bool scripted);
  GraphicsScreen(const GraphicsScreen&) = delete;
  GraphicsScreen& operator=(const GraphicsScreen&) = delete;
  ~GraphicsScreen();

  Framebuffer& pixels() { return screen_; }
  const Framebuffer& pixels() const { return screen_; }
  int width() const { return kScreenWidth; }
  int height() const { return kScreenHeight; }
  int colours() const { return screen_.colours(); }
  int text_rows() const { return kTextRows; }

  // Mouse driver reset: true when a mouse answers. The cursor is hidden afterwards.
  bool mouse_reset();
  void show_cursor();
  void hide_cursor();
  void define_cursor(const CursorShape& shape);
  // Buttons (bit 0 left, bit 1 right, bit 2 middle) and position in screen pixels.
  InputState mouse();

  bool key_waiting();
  // Waits for a key; Esc once the window is closed.
  int read_key();
  // True when a key is waiting and it is Esc; empties the keyboard buffer either way.
  bool escape_pressed();
  // True once the window has been closed or the script has ended.
  bool closed() const { return input_.closed; }

  void tone(int frequency, int durationMs);
  void click();
  void wait_second();

  // Every tone sounded so far, clicks included, in order.
  struct Sound {
    int frequency = 0;
    int durationMs = 0;
    bool operator==(const Sound&) const = default;
  };
  const std::vector<Sound>& sounds() const { return sounds_; }
  bool cursor_visible() const { return cursorVisible_; }
  const CursorShape& cursor_shape() const { return cursorShape_; }

  // Writes the screen as PNG; false when the file could not be written.
  bool capture(const std::filesystem::path& file) const;
  // Screens captured by the script, in order, with the names it gave.
  struct Capture {
    std::string name;
    std::vector<std::uint8_t> indices;
    bool cursorVisible = false;
    CursorShape cursor;  // the shape defined at that moment
  };
  const std::vector<Capture>& captures() const { return captures_; }
  // A page is left: with a capture folder, the screen goes to <folder>/page-<n>.png.
  void set_capture_folder(std::filesystem::path folder) { captureFolder_ = std::move(folder); }
  void page_left(int page) const;
  // Milliseconds since the screen was opened (counted time when scripted).
  std::int64_t now() const { return nowMs_; }

 private:
  // One poll of the input: time moves on, the window is shown when it changed.
  void step(int ms);
  void apply_due_events();

  Framebuffer screen_;
  std::unique_ptr<Window> window_;
  bool mousePresent_;
  bool cursorVisible_ = false;
  CursorShape cursorShape_;
  std::vector<Sound> sounds_;
  InputState input_;
  std::vector<ScriptEvent> script_;
  std::size_t nextEvent_ = 0;
  bool scripted_;
  std::int64_t nowMs_ = 0;
  std::int64_t startMs_ = 0;
  std::vector<Capture> captures_;
  std::filesystem::path captureFolder_;
};

// The screen the environment asks for: TAVO_SCREEN=memory keeps it in memory without a window
// (tests); TAVO_EVENTS names an input script; TAVO_MOUSE=none makes the mouse reset fail;
// TAVO_CAPTURE names a folder for a PNG of every page as it is left.
// Nothing when a window is wanted and no display is available.
std::unique_ptr<GraphicsScreen> open_graphics(int colours);

}  // namespace platform
