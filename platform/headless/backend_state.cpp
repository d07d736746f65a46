// The shared state of the headless backend and its reset between tests.
#include "platform/core/backend.h"
#include "platform/headless/headless_state.h"

namespace headless::detail {

namespace {
constexpr std::size_t kReservedCalls = 4096;

State make_state() {
  State s;
  s.current.reserve(kReservedCalls);
  s.last.reserve(kReservedCalls);
  return s;
}
}  // namespace

State& state() {
  // Installed on first use rather than from a static initialiser, so the
  // order in which static objects of core and backend start cannot undo it.
  static State instance = [] {
    core::set_event_pump(&pump);
    return make_state();
  }();
  return instance;
}

}  // namespace headless::detail

namespace headless {

void reset() {
  auto& s = detail::state();
  s.appTitle.clear();
  s.windowTitle.clear();
  s.open = false;
  s.width = s.height = s.depth = s.hertz = 0;
  s.failNextOpen = false;
  s.failure.clear();
  s.pointerVisible = true;

  s.current.clear();
  s.last.clear();
  s.presents = 0;
  s.unpaced = 0;
  s.frameHook = nullptr;
  ++s.frameHookGeneration;

  s.clockMs = 0;
  s.clockCarry = 0;

  s.scheduled.clear();
  s.pumpHook = nullptr;
  ++s.pumpHookGeneration;
  s.pumpsSinceFrame = 0;

  s.glLog.clear();

  // A test may have installed a pump of its own; a fresh start has ours.
  core::set_event_pump(&detail::pump);
  core::input_reset();
  core::input_set_joystick_count(0);

  // The drawing defaults of a new window; what belongs to the loaded assets
  // (the current font, the mask colour, automatic mid handles) stays.
  auto& ds = core::draw_state();
  const core::DrawState defaults;
  ds.blend = defaults.blend;
  ds.r = defaults.r;
  ds.g = defaults.g;
  ds.b = defaults.b;
  ds.alpha = defaults.alpha;
  ds.rotation = defaults.rotation;
  ds.scaleX = defaults.scaleX;
  ds.scaleY = defaults.scaleY;
  ds.lineWidth = defaults.lineWidth;
}

}  // namespace headless
