// Scripted input: tests press keys, type, move the mouse and set joysticks
// through core's input state, at once or queued for a later frame; the event
// pump delivers queued input when its frame comes.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/core/backend.h"
#include "platform/headless/headless_state.h"

namespace headless::detail {

void pump() {
  auto& s = state();
  ++s.pumpsSinceFrame;
  // One action at a time: an action may queue more, or throw to leave a loop,
  // and what is still queued must survive either.
  while (!s.scheduled.empty() && s.scheduled.front().frame <= s.presents) {
    std::function<void()> action = std::move(s.scheduled.front().action);
    s.scheduled.erase(s.scheduled.begin());
    action();
  }
  run_hook(s.pumpHook, s.pumpHookGeneration, s.pumpsSinceFrame);
}

}  // namespace headless::detail

namespace headless {

void at_frame(int frame, std::function<void()> action) {
  auto& q = detail::state().scheduled;
  // After every action already queued for the same frame.
  auto at = std::upper_bound(q.begin(), q.end(), frame,
                             [](int f, const detail::ScheduledAction& a) { return f < a.frame; });
  q.insert(at, detail::ScheduledAction{frame, std::move(action)});
}

void set_pump_hook(std::function<void(int pumpsSinceFrame)> hook) {
  auto& s = detail::state();
  ++s.pumpHookGeneration;
  s.pumpHook = std::move(hook);
}

void press_key(int code) {
  core::input_key(code, true, false);
}
void release_key(int code) {
  core::input_key(code, false, false);
}
void tap_key(int code) {
  press_key(code);
  release_key(code);
}
void type_char(int code) {
  core::input_char(code);
}
void type_text(const std::string& text) {
  for (unsigned char c : text) {
    if (c == '\b') tap_key(8);
    else if (c == '\r') tap_key(13);
    else type_char(c);
  }
}

void set_mouse(int x, int y) {
  core::input_mouse_move(x, y);
}
void press_mouse(int button) {
  core::input_mouse_button(button, true);
}
void release_mouse(int button) {
  core::input_mouse_button(button, false);
}
void click_mouse(int x, int y, int button) {
  set_mouse(x, y);
  press_mouse(button);
  release_mouse(button);
}

void set_joystick_count(int count) {
  core::input_set_joystick_count(count);
}

void set_joystick_axis(int port, char axis, float value) {
  static constexpr char kAxes[] = {'x', 'y', 'z', 'r', 'u', 'v'};
  for (int i = 0; i < 6; ++i) {
    if (kAxes[i] == std::tolower(static_cast<unsigned char>(axis))) {
          core::input_set_joystick_axis(port, i, value);
      return;
    }
  }
}

void set_joystick_button(int port, int button, int down) {
  core::input_set_joystick_button(port, button, down != 0);
}

}  // namespace headless
