// Keys and mouse buttons of SDL2 as the platform layer reports them; shared by the two SDL
// windows and seen by nothing outside the platform layer.
#pragma once

#include <SDL.h>

#include "platform/graphics_input.h"
#include "platform/keyboard.h"

namespace platform {

// A key as the keyboard reports it, or -1 for a modifier key alone.
inline int key_from(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_ESCAPE: return kEscape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_F11: return kExtendedBase + 133;
    case SDLK_F12: return kExtendedBase + 134;
    case SDLK_HOME: return kExtendedBase + 71;
    case SDLK_UP: return kExtendedBase + 72;
    case SDLK_PAGEUP: return kExtendedBase + 73;
    case SDLK_LEFT: return kExtendedBase + 75;
    case SDLK_RIGHT: return kExtendedBase + 77;
    case SDLK_END: return kExtendedBase + 79;
    case SDLK_DOWN: return kExtendedBase + 80;
    case SDLK_PAGEDOWN: return kExtendedBase + 81;
    case SDLK_INSERT: return kExtendedBase + 82;
    case SDLK_DELETE: return kExtendedBase + 83;
    default: break;
  }
  if (k.sym >= SDLK_F1 && k.sym <= SDLK_F10) return kF1 + static_cast<int>(k.sym - SDLK_F1);
  if (k.sym >= 32 && k.sym < 127) return static_cast<int>(k.sym);
  switch (k.sym) {  // modifier keys alone are no key
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_MODE:
      return -1;
    default: return kExtendedBase;
  }
}

inline int button_bit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return kLeftButton;
    case SDL_BUTTON_RIGHT: return kRightButton;
    case SDL_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
  }
}

}  // namespace platform
