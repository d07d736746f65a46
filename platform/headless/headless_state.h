// The state all files of the headless backend share. Internal to the
// backend: tests use headless.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace headless::detail {

struct ScheduledAction {
  int frame;
  std::function<void()> action;
};

struct State {
  // Display.
  std::string appTitle;
  std::string windowTitle;
  bool open = false;
  int width = 0, height = 0, depth = 0, hertz = 0;
  int sequence = 0;  // never goes back, not even on reset
  bool failNextOpen = false;
  std::string failure;  // why the last open failed
  bool pointerVisible = true;

  // Frames.
  std::vector<DrawCall> current;
  std::vector<DrawCall> last;
  int presents = 0;
  int unpaced = 0;
  std::function<void(int)> frameHook;
  // Bumped whenever a hook is set or cleared, so a hook that replaces itself
  // (or resets the backend) while it runs is not put back afterwards.
  unsigned frameHookGeneration = 0;

  // Virtual clock: milliseconds, plus the sixtieths of a millisecond carried
  // between frames so the frame length averages exactly 1000/60 ms.
  int64_t clockMs = 0;
  int clockCarry = 0;

  // Input scripting.
  std::vector<ScheduledAction> scheduled;  // sorted by frame, stable
  std::function<void(int)> pumpHook;
  unsigned pumpHookGeneration = 0;
  int pumpsSinceFrame = 0;

  // GL calls of the render-to-texture class.
  std::vector<std::string> glLog;
};

// Runs the hook held in slot from a local copy: the hook may set a new hook,
// reset the backend or throw to leave the game's loop while it runs. The old
// hook goes back into its slot unless it was replaced meanwhile.
inline void run_hook(std::function<void(int)>& slot, const unsigned& generation, int arg) {
  if (!slot) return;
  std::function<void(int)> hook = std::move(slot);
  slot = nullptr;
  struct Restore {
    std::function<void(int)>& slot;
    std::function<void(int)>& hook;
    const unsigned& generation;
    unsigned seen;
    ~Restore() {
      if (generation == seen) slot = std::move(hook);
    }
  } restore{slot, hook, generation, generation};
  hook(arg);
}

// The one instance; the first use installs the event pump with core.
State& state();

// The event pump installed with core::set_event_pump.
void pump();

}  // namespace headless::detail
