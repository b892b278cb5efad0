// The window of the graphics screen on SDL2: the screen scaled by a whole factor, the mouse
// mapped back to screen pixels, keys as the keyboard of the preview reports them, cursors from
// their masks, and tones as square waves (the terminal bell when there is no audio device).
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/graphics_window.h"
#include "platform/keyboard.h"
#include "platform/sdl_events.h"

namespace platform {
namespace {

// Opens an SDL window with a renderer and one texture of the logical screen size, then hands all
// three to an SdlWindow, which owns them and shuts SDL down when it is destroyed. present uploads
// a picture into the texture, and redraw stretches that texture over the window, so an exposed
// window can be repainted without the framebuffer. poll empties SDL's queue into the caller's
// InputState. Audio is opened only at the first tone, and the outcome of that one attempt is kept.
constexpr int kSampleRate = 22050;
// Room for the window's title bar and frame when the factor is chosen.
constexpr int kDecoration = 48;

// A sound server (PulseAudio or PipeWire) or a sound card to play tones on, or an audio
// driver the user chose for SDL.
bool sound_device_present() {
  for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER"})
    if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return true;
  std::error_code ignored;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ignored) || std::filesystem::exists(dir / "pipewire-0", ignored))
      return true;
  }
  // With the error code, a missing directory gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored))
    if (entry.path().filename().string().starts_with("pcmC")) return true;
  return false;
}

class SdlWindow : public Window {
 public:
  SdlWindow(SDL_Window* w, SDL_Renderer* r, SDL_Texture* t) : window_(w), renderer_(r), texture_(t) {}
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  // What depends on SDL goes before SDL_Quit, and the texture and renderer go before the window
  // they draw to.
  ~SdlWindow() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  void present(const Framebuffer& screen) override {
    const std::vector<std::uint8_t> rgb = screen.rgb();
    SDL_UpdateTexture(texture_, nullptr, rgb.data(), kScreenWidth * 3);
    redraw();
  }

  void poll(InputState& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      switch (e.type) {
        case SDL_QUIT: input.closed = true; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) input.closed = true;
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw();
          break;
        case SDL_MOUSEMOTION: place(input, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
          // The position is taken from the button event too, so a click counts where it happened
          // even without a motion event before it.
          place(input, e.button.x, e.button.y);
          input.buttons |= button_bit(e.button.button);
          // Not cleared on release, so a click that begins and ends between two polls is still
          // seen.
          input.pressed |= button_bit(e.button.button);
          break;
        case SDL_MOUSEBUTTONUP:
          place(input, e.button.x, e.button.y);
          input.buttons &= ~button_bit(e.button.button);
          break;
        case SDL_KEYDOWN:
          if (const int k = key_from(e.key.keysym); k >= 0) input.keys.push_back(k);
          break;
        default: break;
      }
    }
  }

  void show_cursor(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void define_cursor(const CursorShape& shape) override {
    const CursorBitmaps b = cursor_bitmaps(shape);
    SDL_Cursor* c = SDL_CreateCursor(b.data.data(), b.mask.data(), 16, 16, shape.hotColumn, shape.hotRow);
    if (c == nullptr) return;
    // The new cursor is set before the old one is freed, because freeing the cursor in use makes
    // SDL fall back to its default. When creation fails, the old one stays.
    SDL_SetCursor(c);
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = c;
  }

  void tone(int frequency, int durationMs) override {
    if (!open_audio()) {
      // Only a terminal gets the bell, so that no control character lands in a redirected error
      // output.
      if (::isatty(STDERR_FILENO) == 1) std::fputc('\a', stderr);
      return;
    }
    if (frequency <= 0 || durationMs <= 0) return;
    const int samples = kSampleRate * durationMs / 1000;
    // Samples in half a wave. 440 Hz gives 22050 / 880 = 25, so a full wave takes 50 samples and
    // sounds at 441 Hz. Above 11025 Hz the division gives 0, and the minimum of 1 prevents a
    // division by zero below.
    const int half = std::max(1, kSampleRate / (2 * frequency));
    std::vector<Sint16> wave(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) wave[static_cast<std::size_t>(i)] = (i / half) % 2 == 0 ? 6000 : -6000;
    // Queued behind whatever is still playing, so tones follow one another and the call returns
    // without waiting for the sound.
    SDL_QueueAudio(audio_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(Sint16)));
    // A newly opened device is paused and stays silent until this call.
    SDL_PauseAudioDevice(audio_, 0);
  }

 private:
  void redraw() {
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }

  void place(InputState& input, int x, int y) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Uses the window's current size, not the factor chosen at opening.
    const PixelPosition p = window_to_screen(x, y, w, h);
    input.column = p.column;
    input.row = p.row;
  }

  bool open_audio() {
    if (audioTried_) return audio_ != 0;
    // Set before the attempt, so a failure is remembered as well and later tones go straight to
    // the bell.
    audioTried_ = true;
    // Without a sound server or card the audio libraries only print errors to the console.
    if (!sound_device_present()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    // No changes are allowed and no obtained format is asked for, so SDL converts to whatever the
    // device needs and tone can count on 16-bit mono at kSampleRate. Without a callback in `want`,
    // sound has to be queued.
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    return audio_ != 0;
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
  SDL_Cursor* cursor_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  bool audioTried_ = false;
};

}  // namespace

std::unique_ptr<Window> open_window(int) {
  // Without a display or a chosen video driver, the answer is given before SDL is started.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("SDL_VIDEODRIVER") == nullptr)
    return nullptr;
  // Ctrl-C and kill keep their usual meaning.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Nearest-pixel scaling keeps the enlarged pixels sharp. SDL reads this hint when a texture is
  // created, so it must be set before then.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
  int scale = 1;
  if (SDL_Rect area; SDL_GetDisplayUsableBounds(0, &area) == 0) scale = fitting_scale(area.w, area.h - kDecoration);
  SDL_Window* w = SDL_CreateWindow("tavo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, 0);
  if (w == nullptr) {
    SDL_Quit();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  if (r == nullptr) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* t = r == nullptr ? nullptr
                                : SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                                    kScreenWidth, kScreenHeight);
  // Also reached when neither renderer could be made. No SdlWindow exists yet to clean up, so it
  // is done here by hand.
  if (t == nullptr) {
    if (r != nullptr) SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return nullptr;
  }
  // The cursor starts hidden, matching the graphics screen, whose cursor is not visible until it
  // is shown.
  SDL_ShowCursor(SDL_DISABLE);
  return std::make_unique<SdlWindow>(w, r, t);
}

}  // namespace platform
