// Translation of SDL's input to the game's codes: keys, typed text and
// controller axes. Pure functions (SDL's constants only, no SDL calls).
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <string>
#include <vector>

namespace sdl {

// A key reads under a generic code and, for the modifier keys, also under a
// left/right code (Shift 16 and 160 or 161). 0 when the game has no code.
struct GameKeyCodes {
  int generic = 0;
  int sided = 0;
};
// By the key's symbol in the current layout; letters and digits missing from
// the layout fall back to their physical position.
GameKeyCodes game_key_codes(SDL_Keycode key, SDL_Scancode scancode);

// The characters of typed UTF-8 text the game can hold (one byte each, so
// printable code points 32..255); control characters, malformed bytes and
// anything above 255 are dropped.
std::vector<int> typed_characters(const std::string& utf8);

// Controller axes as the game's joystick axes: x, y the left stick, z, r the
// right stick (x, y), u the left trigger, v the right trigger. -1 for an
// axis the game does not read.
int joystick_axis_slot(SDL_GameControllerAxis axis);
// SDL's axis value as -1..1 (triggers 0..1).
float joystick_axis_value(int raw);

}  // namespace sdl
