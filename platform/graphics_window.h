// The window that shows the graphics screen and reports the user's input: the interface a
// window system backend implements, and the geometry of the scaled screen inside it.
#pragma once

#include <memory>

#include "platform/graphics_cursor.h"
#include "platform/graphics_framebuffer.h"
#include "platform/graphics_input.h"

namespace platform {

struct PixelPosition {
  int column = 0;
  int row = 0;
};
// A position in a window of the given size that shows the whole screen, as a screen pixel.
PixelPosition window_to_screen(int x, int y, int windowWidth, int windowHeight);
// The largest whole factor by which the screen fits into an area (at least 1).
int fitting_scale(int areaWidth, int areaHeight);

// The window that shows the screen and reports the user's input (a window system behind it).
class Window {
 public:
  virtual ~Window() = default;
  virtual void present(const Framebuffer& screen) = 0;
  // Takes what has happened since the last call into the input state.
  virtual void poll(InputState& input) = 0;
  virtual void show_cursor(bool visible) = 0;
  virtual void define_cursor(const CursorShape& shape) = 0;
  virtual void tone(int frequency, int durationMs) = 0;
};

// A window for a screen of that many colours, or nothing when no display is available. The
// build links one backend: graphics_sdl.cpp, or graphics_no_window.cpp without SDL2.
std::unique_ptr<Window> open_window(int colours);

}  // namespace platform
