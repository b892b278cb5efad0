// The viewer's window on SDL2: resizable, a true-colour texture of the window's own size,
// wheel and Shift reported with the mouse. The viewer makes no sound: audio is never opened.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/sdl_events.h"
#include "platform/view_window.h"

namespace platform {
namespace {

// The keypad signs are given as plain characters here, since key_from has no case for them and
// would return kExtendedBase.
int view_key(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    default: return key_from(k);
  }
}

bool shift_held() { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

// Owns the window, its renderer and one texture that is kept from picture to picture. The
// destructor ends SDL as a whole, so nothing else in the process may go on using SDL after it.
class SdlViewWindow final : public ViewWindow {
 public:
  SdlViewWindow(SDL_Window* w, SDL_Renderer* r) : window_(w), renderer_(r) {}
  SdlViewWindow(const SdlViewWindow&) = delete;
  SdlViewWindow& operator=(const SdlViewWindow&) = delete;
  ~SdlViewWindow() override {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order.
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void present(const Picture& picture) override {
    if (picture.width <= 0 || picture.height <= 0) return;
    // The texture is made anew only when the picture's size changes. If that fails, texture_ stays
    // null and the next call tries again.
    if (texture_ == nullptr || textureWidth_ != picture.width || textureHeight_ != picture.height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                   picture.height);
      textureWidth_ = picture.width;
      textureHeight_ = picture.height;
      if (texture_ == nullptr) return;
    }
    // The pitch is in bytes, four to a pixel: a row of 640 pixels takes 2560. The picture must
    // hold width times height pixels.
    SDL_UpdateTexture(texture_, nullptr, picture.pixels.data(), picture.width * 4);
    redraw();
  }

  void set_title(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  void size(int& width, int& height) const override { SDL_GetRendererOutputSize(renderer_, &width, &height); }

  // The display's own figure, times the pixels a window unit holds on a high-density output.
  int dots_per_inch() const override {
    float dpi = 0.0f;
    // Written as a negation so that a NaN also falls back to the default.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), nullptr, &dpi, nullptr) != 0 || !(dpi > 0.0f)) {
      dpi = static_cast<float>(kDefaultDotsPerInch);
    }
    int pixels = 0, unused = 0, units = 0;
    SDL_GetRendererOutputSize(renderer_, &pixels, &unused);
    SDL_GetWindowSize(window_, &units, &unused);
    // With 96 dpi and 1600 pixels across 800 window units the density is 2 and the result 192. An
    // output no wider than its units counts as density 1.
    const float density = units > 0 && pixels > units ? static_cast<float>(pixels) / static_cast<float>(units) : 1.0f;
    return std::clamp(static_cast<int>(dpi * density + 0.5f), 24, 2400);
  }

  // Events that translate turns down are consumed, and the loop then takes only what is already
  // queued. A call can thus return false before timeoutMs has passed.
  bool next_event(ViewEvent& event, int timeoutMs) override {
    SDL_Event e;
    for (;;) {
      const int got = timeoutMs > 0 ? SDL_WaitEventTimeout(&e, timeoutMs) : SDL_PollEvent(&e);
      if (got == 0) return false;
      if (translate(e, event)) return true;
      timeoutMs = 0;  // something else came: take what is there without waiting again
    }
  }

 private:
  // The texture is stretched over the whole output, so after a resize the old picture fills the
  // window until the next present.
  void redraw() {
    SDL_RenderClear(renderer_);
    if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  // Returns whether the event concerns the viewer. v is overwritten in either case, so a caller
  // may use it only after true.
  bool translate(const SDL_Event& e, ViewEvent& v) {
    v = ViewEvent{};
    v.shift = shift_held();
    v.x = lastX_;
    v.y = lastY_;
    switch (e.type) {
      case SDL_QUIT: v.kind = ViewEvent::Kind::Close; return true;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          v.kind = ViewEvent::Kind::Close;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          v.kind = ViewEvent::Kind::Resize;
          // Asks the renderer for pixels rather than taking the event's numbers, which are in
          // window units and differ on a high-density display.
          size(v.x, v.y);
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw();
        return false;
      case SDL_MOUSEMOTION:
        v.kind = ViewEvent::Kind::Motion;
        v.x = lastX_ = e.motion.x;
        v.y = lastY_ = e.motion.y;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        v.kind = e.type == SDL_MOUSEBUTTONDOWN ? ViewEvent::Kind::Press : ViewEvent::Kind::Release;
        v.x = lastX_ = e.button.x;
        v.y = lastY_ = e.button.y;
        v.button = button_bit(e.button.button);
        // Buttons other than the three known ones give 0 and are dropped, but their position is
        // still remembered.
        return v.button != 0;
      case SDL_MOUSEWHEEL:
        // Where the pointer was when the wheel turned, not where it is now: events can wait
        // in the queue while the pointer moves on.
        v.kind = ViewEvent::Kind::Wheel;
        // A flipped wheel reports the opposite sign, so negating it keeps positive meaning away
        // from the user.
        v.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        v.x = e.wheel.mouseX;
        v.y = e.wheel.mouseY;
#else
        v.x = lastX_;
        v.y = lastY_;
#endif
        return v.wheel != 0;
      case SDL_KEYDOWN:
        v.kind = ViewEvent::Kind::Key;
        v.key = view_key(e.key.keysym);
        // Modifier keys alone come back as -1 and are not passed on; their state reaches the
        // viewer through v.shift.
        return v.key >= 0;
      default: return false;
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  int lastX_ = 0, lastY_ = 0;  // the pointer as the events so far put it
};

}  // namespace

std::unique_ptr<ViewWindow> open_view_window(int width, int height, const std::string& title) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr)
    return nullptr;
  // Without this hint SDL would catch SIGINT and SIGTERM and turn them into quit events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Nearest-pixel scaling; the hint acts on textures created after it, so it is set first.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Only the window and its events: no audio subsystem, so no sound library is ever loaded.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return nullptr;
  if (SDL_Rect area; SDL_GetDisplayUsableBounds(0, &area) == 0) {
    // Leaves a margin around the window: a usable area of 1366 by 768 allows at most 1334 by 704.
    // On a tiny display the limit stays at 320 by 240.
    width = std::min(width, std::max(320, area.w - 32));
    height = std::min(height, std::max(240, area.h - 64));
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE);
  if (w == nullptr) {
    SDL_Quit();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w, 160, 120);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  // Falls back to drawing in software when SDL finds no other renderer.
  if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (r == nullptr) {
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  return std::make_unique<SdlViewWindow>(w, r);
}

}  // namespace platform
