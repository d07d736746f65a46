// The event pump: SDL's window, keyboard, text, mouse and controller events
// into core's input state. Closing the window ends the program.
#include <cstdlib>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/input_map.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

// Open controllers, ports in order of attachment.
std::vector<SDL_GameController*> gPads;
int gPublishedPorts = 0;

// SDL queues a key's text after its key event, though other events (a
// mouse motion, an input method's) may come between. Each text belongs to
// the last key pressed or repeated that can type, and the text of an
// auto-repeat that core does not take (a key held since before a flush) is
// dropped with it, so a key held as a text field opens types nothing. The
// modifiers type nothing themselves and never decide for the text of
// another key: Shift held as a field opens, then b, types B.
bool gDropText = false;

bool is_modifier(SDL_Scancode key) {
  return (key >= SDL_SCANCODE_LCTRL && key <= SDL_SCANCODE_RGUI) || key == SDL_SCANCODE_MODE ||
         key == SDL_SCANCODE_CAPSLOCK || key == SDL_SCANCODE_NUMLOCKCLEAR || key == SDL_SCANCODE_SCROLLLOCK;
}

int port_of(SDL_JoystickID id) {
  for (size_t i = 0; i < gPads.size(); ++i)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gPads[i])) == id) return static_cast<int>(i);
  return -1;
}

// After a controller comes or goes the ports shift: hand core the whole
// state again, and zero the ports that no longer exist.
void publish_all_pads() {
  int count = static_cast<int>(gPads.size());
  for (int port = count; port < gPublishedPorts; ++port) {
    for (int a = 0; a < 6; ++a) core::input_set_joystick_axis(port, a, 0);
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) core::input_set_joystick_button(port, b, false);
  }
  core::input_set_joystick_count(count);
  for (int port = 0; port < count; ++port) {
    SDL_GameController* pad = gPads[port];
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
      int slot = joystick_axis_slot(static_cast<SDL_GameControllerAxis>(a));
      if (slot >= 0)
        core::input_set_joystick_axis(port, slot,
                                      joystick_axis_value(SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a))));
    }
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
      core::input_set_joystick_button(port, b,
                                      SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0);
  }
  gPublishedPorts = count;
}

void pad_added(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (port_of(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;  // already open
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  gPads.push_back(pad);
  publish_all_pads();
}

void pad_removed(SDL_JoystickID id) {
  int port = port_of(id);
  if (port < 0) return;
  SDL_GameControllerClose(gPads[port]);
  gPads.erase(gPads.begin() + port);
  publish_all_pads();
}

int game_mouse_button(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

void move_mouse(int wx, int wy) {
  int cx, cy;
  window_to_canvas(wx, wy, cx, cy);
  core::input_mouse_move(cx, cy);
}

void quit_program() {
  // Every setting and score is already on disk; stop the sound cleanly.
  audio_stop();
  SDL_Quit();
  std::exit(0);
}

void handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_program();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Scancode key = e.key.keysym.scancode;
      const GameKeyCodes k = game_key_codes(e.key.keysym.sym, key);
      const bool types = core::input_key_event(static_cast<int>(key), k.generic, k.sided, down, e.key.repeat != 0);
      if (down && !is_modifier(key)) gDropText = !types;
      break;
    }
    case SDL_TEXTINPUT:
      // Backspace and Return have no text; their key events type them.
      if (!gDropText)
        for (int c : typed_characters(e.text.text)) core::input_char(c);
      break;
    case SDL_MOUSEMOTION:
      move_mouse(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      move_mouse(e.button.x, e.button.y);
      int b = game_mouse_button(e.button.button);
      if (b) core::input_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      pad_added(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      pad_removed(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      int port = port_of(e.caxis.which);
      int slot = joystick_axis_slot(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      if (port >= 0 && slot >= 0) core::input_set_joystick_axis(port, slot, joystick_axis_value(e.caxis.value));
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      int port = port_of(e.cbutton.which);
      if (port >= 0) core::input_set_joystick_button(port, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void pump() {
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace

void install_event_pump() {
  core::set_event_pump(pump);
  SDL_StartTextInput();
}

}  // namespace sdl
