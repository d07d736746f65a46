// Keyboard, mouse and joystick state fed by the backend's event source and
// read by the input queries. Every query first lets the backend handle its
// pending window events.
#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
constexpr int kKeyCodes = 256;
constexpr int kPhysicalKeys = 512;  // the backend's numbers for the keys themselves
constexpr int kMouseButtons = 4;  // 1 left, 2 right, 3 middle
constexpr int kMaxPorts = 16;
constexpr int kMaxButtons = 64;
constexpr int kAxes = 6;
constexpr std::size_t kQueueCap = 256;  // typed codes or presses nobody reads yet
constexpr int kBackspace = 8;
constexpr int kReturn = 13;

// The key codes the platform knows; any other code reads 0.
const std::bitset<kKeyCodes>& key_table() {
  // Built once, on the first call; known_key checks the range before it looks here.
  static const std::bitset<kKeyCodes> table = [] {
    std::bitset<kKeyCodes> t;
    for (int c : {8, 9, 13, 16, 17, 18, 19, 20, 27, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 46, 106, 107, 109, 110,
                  111, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 160, 161, 162, 163, 164, 165})
      t.set(static_cast<std::size_t>(c));
    for (int c = 48; c <= 57; ++c) t.set(static_cast<std::size_t>(c));
    for (int c = 65; c <= 90; ++c) t.set(static_cast<std::size_t>(c));
    for (int c = 96; c <= 105; ++c) t.set(static_cast<std::size_t>(c));
    for (int c = 112; c <= 123; ++c) t.set(static_cast<std::size_t>(c));
    return t;
  }();
  return table;
}

bool known_key(int code) { return code >= 0 && code < kKeyCodes && key_table().test(static_cast<std::size_t>(code)); }

struct Joystick {
  std::array<float, kAxes> axes{};
  std::bitset<kMaxButtons> buttons;
};

struct InputState {
  std::array<int, kKeyCodes> keyHits{};
  std::bitset<kKeyCodes> keyDown;
  // Held and held-through-a-flush by the key itself, whatever it types and
  // whether or not it has a game code (a layout's own letters, the key
  // beside left Shift): what a key already held at a flush types belongs to
  // the time before the flush, until it is released and pressed again.
  std::bitset<kPhysicalKeys> physicalDown;
  std::bitset<kPhysicalKeys> heldAcrossFlush;
  // Typed characters, Backspaces and Returns, in the order they were typed.
  std::deque<int> chars;
  std::deque<int> presses;  // for wait_any_key, in order
  int mouseX = 0, mouseY = 0;
  std::array<int, kMouseButtons> mouseHits{};
  std::bitset<kMouseButtons> mouseDown;
  int joystickCount = 0;
  std::array<Joystick, kMaxPorts> joysticks{};
};

InputState& input() {
  static InputState s;
  return s;
}

void (*event_pump)() = nullptr;

void push_capped(std::deque<int>& q, int v) {
  // A full queue loses its oldest entry: the 257th value pushes out the first.
  if (q.size() >= kQueueCap) q.pop_front();
  q.push_back(v);
}

const Joystick* joystick(int port) {
  // A port at or above the reported count reads as absent even if axis values were stored for it.
  if (port < 0 || port >= input().joystickCount || port >= kMaxPorts) return nullptr;
  return &input().joysticks[static_cast<std::size_t>(port)];
}

// The port is checked but which is not: callers must pass 0 to 5.
float axis(int port, int which) {
  core::pump_events();
  const Joystick* j = joystick(port);
  return j ? j->axes[static_cast<std::size_t>(which)] : 0.0f;
}

bool mouse_button_ok(int button) { return button >= 1 && button < kMouseButtons; }
}  // namespace

namespace {
void game_key(int code, bool down, bool repeat, bool types) {
  if (!known_key(code)) return;
  auto& s = input();
  const auto c = static_cast<std::size_t>(code);
  if (!down) {
    s.keyDown.reset(c);
    return;
  }
  s.keyDown.set(c);
  // The editing keys are typed too, in the same queue as the characters, so
  // a text field sees them in typing order. A held Backspace keeps erasing,
  // as in any text field; a held Return is one Return.
  if (types && (code == kBackspace || (code == kReturn && !repeat))) push_capped(s.chars, code);
  if (repeat) return;  // auto-repeat is not a new press
  s.keyHits[c]++;
  push_capped(s.presses, code);
}
}  // namespace

namespace core {
bool input_key_event(int physical, int generic, int sided, bool down, bool repeat) {
  auto& s = input();
  bool types = true;
  if (physical > 0 && physical < kPhysicalKeys) {  // 0: a key of no known number
    const auto k = static_cast<std::size_t>(physical);
    if (!down) {
      s.physicalDown.reset(k);
      s.heldAcrossFlush.reset(k);
    } else {
      s.physicalDown.set(k);
      if (!repeat) s.heldAcrossFlush.reset(k);
      types = !s.heldAcrossFlush.test(k);
    }
  }
  game_key(generic, down, repeat, types);
  if (sided != generic) game_key(sided, down, repeat, types);
  return types;
}

bool input_key(int code, bool down, bool repeat) { return input_key_event(code, code, 0, down, repeat); }

void input_char(int code) {
  // Printable Latin-1 only; Backspace and Return are typed by their keys.
  if ((code >= 32 && code < 127) || (code >= 160 && code < 256)) push_capped(input().chars, code);
}

void input_mouse_move(int x, int y) {
  input().mouseX = x;
  input().mouseY = y;
}

void input_mouse_button(int button, bool down) {
  if (!mouse_button_ok(button)) return;
  auto& s = input();
  const auto b = static_cast<std::size_t>(button);
  if (down) {
    // Only the change from up to down counts; a second down event without a release adds no hit.
    if (!s.mouseDown.test(b)) s.mouseHits[b]++;
    s.mouseDown.set(b);
  } else {
    s.mouseDown.reset(b);
  }
}

// The event pump is kept outside InputState, so it stays installed.
void input_reset() { input() = InputState{}; }

// Stored axes and buttons are not cleared when the count drops, so they show again if it rises.
void input_set_joystick_count(int count) { input().joystickCount = std::clamp(count, 0, kMaxPorts); }

void input_set_joystick_axis(int port, int which, float value) {
  if (port < 0 || port >= kMaxPorts || which < 0 || which >= kAxes) return;
  // Written as a negated test so that NaN enters it as well: -2 and NaN both become -1. The upper
  // limit is applied below.
  if (!(value >= -1.0f)) value = value > 0 ? 1.0f : -1.0f;  // NaN reads as an extreme, never NaN
  input().joysticks[static_cast<std::size_t>(port)].axes[static_cast<std::size_t>(which)] = std::min(value, 1.0f);
}

void input_set_joystick_button(int port, int button, bool down) {
  if (port < 0 || port >= kMaxPorts || button < 0 || button >= kMaxButtons) return;
  input().joysticks[static_cast<std::size_t>(port)].buttons.set(static_cast<std::size_t>(button), down);
}

void set_event_pump(void (*pump)()) { event_pump = pump; }

void pump_events() {
  if (event_pump) event_pump();
}

int input_take_any_press() {
  auto& q = input().presses;
  // 0 can stand for an empty queue because it is not a known key code and so is never queued.
  if (q.empty()) return 0;
  int code = q.front();
  q.pop_front();
  return code;
}
}  // namespace core

int key_hit(int code) {
  core::pump_events();
  if (!known_key(code)) return 0;
  int& hits = input().keyHits[static_cast<std::size_t>(code)];
  int n = hits;
  // Reading uses up the count: after three presses the first call returns 3 and the next 0. The
  // press queue is not touched, so wait_any_key can still return those presses.
  hits = 0;
  return n;
}

int key_down(int code) {
  core::pump_events();
  return known_key(code) && input().keyDown.test(static_cast<std::size_t>(code)) ? 1 : 0;
}

int next_char() {
  core::pump_events();
  auto& q = input().chars;
  if (q.empty()) return 0;
  int c = q.front();
  q.pop_front();
  return c;
}

int wait_any_key() {
  for (;;) {
    core::pump_events();
    if (int code = core::input_take_any_press()) {
      // The press is used up here, so a later key_hit does not see it again.
      int& hits = input().keyHits[static_cast<std::size_t>(code)];
      // The count may already be 0 if key_hit took it while the press was still queued.
      if (hits > 0) --hits;
      return code;
    }
    // Blocks until a press arrives; the short sleep keeps the wait from occupying a whole core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void flush_keys() {
  core::pump_events();
  auto& s = input();
  s.keyHits.fill(0);
  s.heldAcrossFlush |= s.physicalDown;
  s.keyDown.reset();
  s.presses.clear();
  s.chars.clear();
}

int mouse_x() {
  core::pump_events();
  return input().mouseX;
}

int mouse_y() {
  core::pump_events();
  return input().mouseY;
}

int mouse_hit(int button) {
  core::pump_events();
  if (!mouse_button_ok(button)) return 0;
  int& hits = input().mouseHits[static_cast<std::size_t>(button)];
  int n = hits;
  hits = 0;
  return n;
}

int mouse_down(int button) {
  core::pump_events();
  return mouse_button_ok(button) && input().mouseDown.test(static_cast<std::size_t>(button)) ? 1 : 0;
}

void flush_mouse() {
  core::pump_events();
  // The position is kept. A button still held reads as up until its next down event, which counts
  // as a new hit.
  input().mouseHits.fill(0);
  input().mouseDown.reset();
}

int count_joysticks() {
  core::pump_events();
  return input().joystickCount;
}

// Takes the button before the port, the reverse of input_set_joystick_button; swapped arguments
// would still compile.
int joystick_button_down(int button, int port) {
  core::pump_events();
  const Joystick* j = joystick(port);
  if (!j || button < 0 || button >= kMaxButtons) return 0;
  return j->buttons.test(static_cast<std::size_t>(button)) ? 1 : 0;
}

// The numbers in these six functions are the axis positions that input_set_joystick_axis writes,
// so both sides must keep the same order.
float joystick_axis_x(int port) { return axis(port, 0); }
float joystick_axis_y(int port) { return axis(port, 1); }
float joystick_axis_z(int port) { return axis(port, 2); }
float joystick_axis_r(int port) { return axis(port, 3); }
float joystick_axis_u(int port) { return axis(port, 4); }
float joystick_axis_v(int port) { return axis(port, 5); }

float joystick_hat(int port) {
  core::pump_events();
  (void)port;
  return 0.0f;
}

void flush_joystick(int port) { (void)port; }
