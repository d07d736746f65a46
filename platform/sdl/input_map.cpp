#include "platform/sdl/input_map.h"

#include <algorithm>

namespace sdl {

GameKeyCodes game_key_codes(SDL_Keycode key, SDL_Scancode scancode) {
  if (key >= SDLK_a && key <= SDLK_z) return {static_cast<int>(key - SDLK_a) + 65, 0};
  if (key >= SDLK_0 && key <= SDLK_9) return {static_cast<int>(key - SDLK_0) + 48, 0};
  if (key >= SDLK_F1 && key <= SDLK_F12) return {static_cast<int>(key - SDLK_F1) + 112, 0};
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return {static_cast<int>(key - SDLK_KP_1) + 97, 0};
  switch (key) {
    case SDLK_BACKSPACE: return {8, 0};
    case SDLK_TAB: return {9, 0};
    case SDLK_RETURN: return {13, 0};
    case SDLK_KP_ENTER: return {13, 0};
    case SDLK_LSHIFT: return {16, 160};
    case SDLK_RSHIFT: return {16, 161};
    case SDLK_LCTRL: return {17, 162};
    case SDLK_RCTRL: return {17, 163};
    case SDLK_LALT: return {18, 164};
    case SDLK_RALT: return {18, 165};
    case SDLK_PAUSE: return {19, 0};
    case SDLK_CAPSLOCK: return {20, 0};
    case SDLK_ESCAPE: return {27, 0};
    case SDLK_SPACE: return {32, 0};
    case SDLK_PAGEUP: return {33, 0};
    case SDLK_PAGEDOWN: return {34, 0};
    case SDLK_END: return {35, 0};
    case SDLK_HOME: return {36, 0};
    case SDLK_LEFT: return {37, 0};
    case SDLK_UP: return {38, 0};
    case SDLK_RIGHT: return {39, 0};
    case SDLK_DOWN: return {40, 0};
    case SDLK_INSERT: return {45, 0};
    case SDLK_DELETE: return {46, 0};
    case SDLK_KP_0: return {96, 0};
    case SDLK_KP_MULTIPLY: return {106, 0};
    case SDLK_KP_PLUS: return {107, 0};
    case SDLK_KP_MINUS: return {109, 0};
    case SDLK_KP_PERIOD: return {110, 0};
    case SDLK_KP_DIVIDE: return {111, 0};
    case SDLK_SEMICOLON: return {186, 0};
    case SDLK_EQUALS: return {187, 0};
    case SDLK_COMMA: return {188, 0};
    case SDLK_MINUS: return {189, 0};
    case SDLK_PERIOD: return {190, 0};
    case SDLK_SLASH: return {191, 0};
    case SDLK_BACKQUOTE: return {192, 0};
    case SDLK_LEFTBRACKET: return {219, 0};
    case SDLK_BACKSLASH: return {220, 0};
    case SDLK_RIGHTBRACKET: return {221, 0};
    case SDLK_QUOTE: return {222, 0};
    default: break;
  }
  // A layout without Latin letters (or with other symbols on the digit row)
  // still gives the game its letters and digits by position.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return {static_cast<int>(scancode - SDL_SCANCODE_A) + 65, 0};
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return {static_cast<int>(scancode - SDL_SCANCODE_1) + 49, 0};
  if (scancode == SDL_SCANCODE_0) return {48, 0};
  return {};
}

std::vector<int> typed_characters(const std::string& utf8) {
  std::vector<int> out;
  size_t i = 0, n = utf8.size();
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int len = 0;
    unsigned cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else {
      ++i;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    if (i + len > n) break;
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char c = static_cast<unsigned char>(utf8[i + k]);
      if ((c & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      ++i;
      continue;
    }
    static const unsigned kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp >= kMinimum[len] && cp >= 32 && cp != 127 && cp <= 255) out.push_back(static_cast<int>(cp));
    i += len;
  }
  return out;
}

int joystick_axis_slot(SDL_GameControllerAxis axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return 0;
    case SDL_CONTROLLER_AXIS_LEFTY: return 1;
    case SDL_CONTROLLER_AXIS_RIGHTX: return 2;
    case SDL_CONTROLLER_AXIS_RIGHTY: return 3;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return 4;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return 5;
    default: return -1;
  }
}

float joystick_axis_value(int raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace sdl
