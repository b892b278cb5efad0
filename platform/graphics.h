// The graphics screen of the preview: a 640 x 480 logical screen of palette colours (16, or 2
// for the two-colour mode) with lines, pixels, text on 8 x 16 character cells and a plot in
// screen units; the mouse, the keyboard of the window, tone, click and waits. The picture is
// kept in memory and shown in a window scaled by a whole factor. Input comes from the window
// or from a script of timed events, so tests can drive the preview and capture it as PNG.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kCharWidth = 8;
constexpr int kCharHeight = 16;
constexpr int kTextRows = kScreenHeight / kCharHeight;  // 30

// Mouse buttons as the mouse driver reports them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// A 6-bit DAC level (0 to 63) as an 8-bit colour level (0 to 255).
constexpr std::uint8_t dac_to_8bit(int level) {
  if (level < 0) level = 0;
  if (level > 63) level = 63;
  return static_cast<std::uint8_t>((level * 255 + 31) / 63);
}

// The pixels and the palette. Every operation clips to the screen: nothing is ever written
// outside it and a pixel read outside it gives colour 0.
class Framebuffer {
 public:
  explicit Framebuffer(int colours);

  int colours() const { return colours_; }
  // Palette register `index` from 6-bit red, green and blue levels.
  void set_palette(int index, int red, int green, int blue);
  Rgb palette(int index) const;

  void clear();
  // The drawing colour, clamped to 0 and the largest colour of the mode.
  void set_colour(int colour);
  int colour() const { return colour_; }
  void line(int c0, int r0, int c1, int r1);
  int pixel(int column, int row) const;
  void set_pixel(int column, int row, int colour);
  // Text in the drawing colour on colour 0, at a text column and row (8 x 16 cells).
  void text(int textColumn, int textRow, std::string_view text);

  // The plot in screen units: 11 units across the screen, 8.5 up. The origin is a pixel,
  // points are (across, up) in units from it.
  void set_unit_origin(int column, int row);
  void unit_move(float across, float up);
  void unit_draw(float across, float up);

  // The screen as 8-bit RGB rows, top row first.
  std::vector<std::uint8_t> rgb() const;
  const std::vector<std::uint8_t>& indices() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void mark_shown() { dirty_ = false; }

 private:
  int unit_column(float across) const;
  int unit_row(float up) const;

  int colours_;
  int colour_ = 0;
  std::array<Rgb, 16> palette_{};
  std::vector<std::uint8_t> pixels_;
  int unitColumn_ = 0, unitRow_ = 0;  // origin of the screen-unit plot
  int penColumn_ = 0, penRow_ = 0;    // its current point
  bool dirty_ = true;
};

// The 8 x 16 bitmap of a character: 16 rows, the most significant bit is the leftmost pixel.
// Characters without a glyph show as a box.
std::array<std::uint8_t, kCharHeight> glyph(unsigned char c);

// A PNG file (8-bit RGB, stored deflate blocks) of the screen.
std::vector<std::uint8_t> encode_png(const Framebuffer& screen);

// A 16 x 16 mouse cursor: screen mask (ANDed with the screen) and cursor mask (XORed onto it),
// most significant bit leftmost, and the hot spot.
struct CursorShape {
  int hotColumn = 0;
  int hotRow = 0;
  std::array<std::uint16_t, 16> screenMask{};
  std::array<std::uint16_t, 16> cursorMask{};
};

// The same shape as the data and mask bitmaps of a window system cursor (1 bit per pixel,
// 2 bytes per row): data 1 and mask 1 black, data 0 and mask 1 white, data 0 and mask 0
// transparent, data 1 and mask 0 inverted.
struct CursorBitmaps {
  std::array<std::uint8_t, 32> data{};
  std::array<std::uint8_t, 32> mask{};
};
CursorBitmaps cursor_bitmaps(const CursorShape& shape);

struct PixelPosition {
  int column = 0;
  int row = 0;
};
// A position in a window of the given size that shows the whole screen, as a screen pixel.
PixelPosition window_to_screen(int x, int y, int windowWidth, int windowHeight);
// The largest whole factor by which the screen fits into an area (at least 1).
int fitting_scale(int areaWidth, int areaHeight);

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
  enum class Kind { Move, Press, Release, Key, Capture, Close };
  std::int64_t timeMs = 0;
  Kind kind = Kind::Move;
  int a = 0;  // column, button bits or key code
  int b = 0;  // row
  std::string name;  // capture file
};

// An input script, one event a line: "<ms> move <column> <row>", "<ms> press left|right|middle",
// "<ms> release left|right|middle", "<ms> key esc|f1|enter|<number>|<character>",
// "<ms> capture <file.png>", "<ms> close". Times count from the opening of the screen; blank
// lines and lines starting with '#' are skipped. A line that cannot be read is an error.
struct ParsedScript {
  std::vector<ScriptEvent> events;
  std::string error;  // "line N: ..." when a line could not be read
};
ParsedScript parse_script(std::string_view text);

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

// A window for a screen of that many colours, or nothing when no display is available.
std::unique_ptr<Window> open_window(int colours);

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
