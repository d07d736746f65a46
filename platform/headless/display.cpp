// The window of the headless backend: nothing is shown, but size, depth,
// rate and title are kept so tests can check what the game asked for.
#include "platform/headless/headless_state.h"
#include "platform/platform.h"

using headless::detail::state;

void set_app_title(const Text& title) {
  auto& s = state();
  s.appTitle = title;
  if (s.open) s.windowTitle = title;
}

int open_graphics(int width, int height, int depth, int hertz, int /*flags*/) {
  auto& s = state();
  if (s.open) close_main_graphics();
  const bool fail = s.failNextOpen;
  s.failNextOpen = false;
  s.failure.clear();
  if (fail) s.failure = "the test asked for no graphics";
  else if (width <= 0 || height <= 0) s.failure = "no screen has that size";
  if (!s.failure.empty()) return 0;
  s.open = true;
  s.width = width;
  s.height = height;
  s.depth = depth;
  s.hertz = hertz;
  s.windowTitle = s.appTitle;
  ++s.sequence;
  // A new canvas holds nothing yet.
  s.current.clear();
  return 1;
}

void close_main_graphics() {
  auto& s = state();
  s.open = false;
  s.width = s.height = s.depth = s.hertz = 0;
  s.windowTitle.clear();
}

Text graphics_failure() { return state().failure; }

int graphics_width() { return state().width; }
int graphics_height() { return state().height; }
int graphics_sequence() { return state().sequence; }

void show_mouse_pointer() { state().pointerVisible = true; }
void hide_mouse_pointer() { state().pointerVisible = false; }

namespace headless {

bool graphics_open() { return detail::state().open; }
int graphics_depth() { return detail::state().depth; }
int graphics_hertz() { return detail::state().hertz; }
std::string window_title() { return detail::state().windowTitle; }
void fail_next_open_graphics() { detail::state().failNextOpen = true; }
bool mouse_pointer_visible() { return detail::state().pointerVisible; }

}  // namespace headless
