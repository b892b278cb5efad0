
#include "platform/graphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/keyboard.h"

namespace platform {
namespace {

constexpr int kLastColumn = kScreenWidth - 1;
constexpr int kLastRow = kScreenHeight - 1;
constexpr int kPollMs = 10;
// A script ends (the window counts as closed) this long after its last event.
constexpr std::int64_t kScriptTailMs = 1000;

// The palette a 16-colour mode starts with (6-bit levels).
constexpr std::array<std::array<int, 3>, 16> kDefaultPalette{{
    {0, 0, 0}, {0, 0, 42}, {0, 42, 0}, {0, 42, 42}, {42, 0, 0}, {42, 0, 42}, {42, 21, 0}, {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21},
    {63, 63, 63},
}};

bool on_screen(int column, int row) {
  return column >= 0 && column <= kLastColumn && row >= 0 && row <= kLastRow;
}

int nearest_int(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return static_cast<int>(std::lround(v));
}

// Cuts a line to the screen rectangle (Cohen-Sutherland in double precision); false when
// nothing of it is on the screen.
bool cut_to_screen(double& x0, double& y0, double& x1, double& y1) {
  auto code = [](double x, double y) {
    int c = 0;
    if (x < 0) c |= 1;
    if (x > kLastColumn) c |= 2;
    if (y < 0) c |= 4;
    if (y > kLastRow) c |= 8;
    return c;
  };
  int c0 = code(x0, y0), c1 = code(x1, y1);
  for (int guard = 0; guard < 8; ++guard) {
    if ((c0 | c1) == 0) return true;
    if ((c0 & c1) != 0) return false;
    const int out = c0 != 0 ? c0 : c1;
    double x = 0, y = 0;
    if (out & 1) { y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0); x = 0; }
    else if (out & 2) { y = y0 + (y1 - y0) * (kLastColumn - x0) / (x1 - x0); x = kLastColumn; }
    else if (out & 4) { x = x0 + (x1 - x0) * (0 - y0) / (y1 - y0); y = 0; }
    else { x = x0 + (x1 - x0) * (kLastRow - y0) / (y1 - y0); y = kLastRow; }
    if (out == c0) { x0 = x; y0 = y; c0 = code(x0, y0); }
    else { x1 = x; y1 = y; c1 = code(x1, y1); }
  }
  return (c0 | c1) == 0;
}

std::int64_t clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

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

// ---- Framebuffer

Framebuffer::Framebuffer(int colours)
    : colours_(colours == 2 ? 2 : 16), pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight), 0) {
  if (colours_ == 2) {
    palette_[0] = {};
    palette_[1] = {255, 255, 255};
  } else {
    for (int i = 0; i < 16; ++i) {
      const auto& p = kDefaultPalette[static_cast<std::size_t>(i)];
      set_palette(i, p[0], p[1], p[2]);
    }
  }
}

void Framebuffer::set_palette(int index, int red, int green, int blue) {
  if (index < 0 || index >= colours_) return;
  palette_[static_cast<std::size_t>(index)] = {dac_to_8bit(red), dac_to_8bit(green), dac_to_8bit(blue)};
  dirty_ = true;
}

Rgb Framebuffer::palette(int index) const {
  if (index < 0 || index >= colours_) return {};
  return palette_[static_cast<std::size_t>(index)];
}

void Framebuffer::clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  dirty_ = true;
}

void Framebuffer::set_colour(int colour) { colour_ = std::clamp(colour, 0, colours_ - 1); }

int Framebuffer::pixel(int column, int row) const {
  if (!on_screen(column, row)) return 0;
  return pixels_[static_cast<std::size_t>(row * kScreenWidth + column)];
}

void Framebuffer::set_pixel(int column, int row, int colour) {
  if (!on_screen(column, row)) return;
  pixels_[static_cast<std::size_t>(row * kScreenWidth + column)] =
      static_cast<std::uint8_t>(std::clamp(colour, 0, colours_ - 1));
  dirty_ = true;
}

void Framebuffer::line(int c0, int r0, int c1, int r1) {
  // Far-away ends are cut to the screen first, so a line never walks millions of pixels.
  constexpr int kNear = 4096;
  auto near = [](int c, int r) { return c > -kNear && c < kNear && r > -kNear && r < kNear; };
  if (!near(c0, r0) || !near(c1, r1)) {
    double x0 = c0, y0 = r0, x1 = c1, y1 = r1;
    if (!cut_to_screen(x0, y0, x1, y1)) return;
    c0 = nearest_int(x0);
    r0 = nearest_int(y0);
    c1 = nearest_int(x1);
    r1 = nearest_int(y1);
  }
  const int dc = std::abs(c1 - c0), dr = -std::abs(r1 - r0);
  const int sc = c0 < c1 ? 1 : -1, sr = r0 < r1 ? 1 : -1;
  int err = dc + dr;
  for (;;) {
    set_pixel(c0, r0, colour_);
    if (c0 == c1 && r0 == r1) break;
    const int e2 = 2 * err;
    if (e2 >= dr) {
      err += dr;
      c0 += sc;
    }
    if (e2 <= dc) {
      err += dc;
      r0 += sr;
    }
  }
  dirty_ = true;
}

void Framebuffer::text(int textColumn, int textRow, std::string_view text) {
  const int top = textRow * kCharHeight;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = (textColumn + static_cast<int>(i)) * kCharWidth;
    if (left > kLastColumn) break;
    const auto bits = glyph(static_cast<unsigned char>(text[i]));
    for (int r = 0; r < kCharHeight; ++r) {
      for (int c = 0; c < kCharWidth; ++c) {
        const bool on = (bits[static_cast<std::size_t>(r)] & (0x80 >> c)) != 0;
        set_pixel(left + c, top + r, on ? colour_ : 0);
      }
    }
  }
  dirty_ = true;
}

void Framebuffer::set_unit_origin(int column, int row) {
  unitColumn_ = penColumn_ = column;
  unitRow_ = penRow_ = row;
}

int Framebuffer::unit_column(float across) const {
  return unitColumn_ + nearest_int(static_cast<double>(across) * kLastColumn / 11.0);
}

int Framebuffer::unit_row(float up) const {
  return unitRow_ - nearest_int(static_cast<double>(up) * kLastRow / 8.5);
}

void Framebuffer::unit_move(float across, float up) {
  penColumn_ = unit_column(across);
  penRow_ = unit_row(up);
}

void Framebuffer::unit_draw(float across, float up) {
  const int c = unit_column(across), r = unit_row(up);
  line(penColumn_, penRow_, c, r);
  penColumn_ = c;
  penRow_ = r;
}

std::vector<std::uint8_t> Framebuffer::rgb() const {
  std::vector<std::uint8_t> out;
  out.reserve(pixels_.size() * 3);
  for (const std::uint8_t p : pixels_) {
    const Rgb c = palette_[p];
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  return out;
}

// ---- Cursor, window geometry, script

CursorBitmaps cursor_bitmaps(const CursorShape& shape) {
  CursorBitmaps out;
  for (std::size_t row = 0; row < 16; ++row) {
    const std::uint16_t andMask = shape.screenMask[row];
    const std::uint16_t xorMask = shape.cursorMask[row];
    const auto data = static_cast<std::uint16_t>(~(andMask ^ xorMask));
    const auto mask = static_cast<std::uint16_t>(~andMask);
    out.data[row * 2] = static_cast<std::uint8_t>(data >> 8);
    out.data[row * 2 + 1] = static_cast<std::uint8_t>(data & 0xFF);
    out.mask[row * 2] = static_cast<std::uint8_t>(mask >> 8);
    out.mask[row * 2 + 1] = static_cast<std::uint8_t>(mask & 0xFF);
  }
  return out;
}

PixelPosition window_to_screen(int x, int y, int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const auto column = static_cast<int>(static_cast<std::int64_t>(x) * kScreenWidth / windowWidth);
  const auto row = static_cast<int>(static_cast<std::int64_t>(y) * kScreenHeight / windowHeight);
  return {std::clamp(column, 0, kLastColumn), std::clamp(row, 0, kLastRow)};
}

int fitting_scale(int areaWidth, int areaHeight) {
  return std::max(1, std::min(areaWidth / kScreenWidth, areaHeight / kScreenHeight));
}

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

// ---- GraphicsScreen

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
        input_.pressed |= e.a;
        break;
      case ScriptEvent::Kind::Release: input_.buttons &= ~e.a; break;
      case ScriptEvent::Kind::Key: input_.keys.push_back(e.a); break;
      case ScriptEvent::Kind::Capture:
        captures_.push_back({e.name, screen_.indices(), cursorVisible_, cursorShape_});
        if (e.name.ends_with(".png") && !capture(e.name))
          std::fprintf(stderr, "TAVO_EVENTS: cannot write %s\n", e.name.c_str());
        break;
      case ScriptEvent::Kind::Close: input_.closed = true; break;
    }
  }
  const std::int64_t last = script_.empty() ? 0 : script_.back().timeMs;
  if (nextEvent_ >= script_.size() && nowMs_ >= last + kScriptTailMs) input_.closed = true;
}

void GraphicsScreen::step(int ms) {
  if (window_ && screen_.dirty()) {
    window_->present(screen_);
    screen_.mark_shown();
  }
  if (scripted_) {
    nowMs_ += ms;
    if (window_) {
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
  if (!mousePresent_) return out;
  // A click shorter than one poll still counts as a press.
  out.buttons = input_.closed ? 0 : (input_.buttons | input_.pressed);
  input_.pressed = 0;
  out.column = input_.column;
  out.row = input_.row;
  return out;
}

bool GraphicsScreen::key_waiting() {
  step(0);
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
  input_.keys.clear();
  return esc;
}

void GraphicsScreen::tone(int frequency, int durationMs) {
  sounds_.push_back({frequency, durationMs});
  if (window_) window_->tone(frequency, durationMs);
}

void GraphicsScreen::click() { tone(896, 30); }

void GraphicsScreen::wait_second() {
  if (scripted_) {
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
  if (captureFolder_.empty()) return;
  const auto file = captureFolder_ / ("page-" + std::to_string(page) + ".png");
  if (!capture(file)) std::fprintf(stderr, "TAVO_CAPTURE: cannot write %s\n", file.string().c_str());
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
  if (const std::string path = env("TAVO_EVENTS"); !path.empty()) {
    scripted = true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parse_script(text.str());
    if (!in.is_open()) parsed.error = "cannot read " + path;
    if (!parsed.error.empty()) std::fprintf(stderr, "TAVO_EVENTS: %s\n", parsed.error.c_str());
    events = std::move(parsed.events);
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
