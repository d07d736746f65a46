// present_frame and the virtual clock: every present ends the recorded frame,
// moves the clock on by one 60 Hz frame and hands control to the test's hook.
#include "platform/core/backend.h"
#include "platform/headless/headless_state.h"
#include "platform/platform.h"

using headless::detail::state;

namespace {

void advance_clock_one_frame() {
  auto& s = state();
  // 1000/60 ms per frame, the remainder carried in sixtieths of a millisecond.
  const int sixtieths = s.clockCarry + 1000;
  s.clockMs += sixtieths / 60;
  s.clockCarry = sixtieths % 60;
}

}  // namespace

void present_frame(int sync) {
  auto& s = state();
  // The finished frame becomes last_frame; the old buffer is reused, so a
  // long run allocates nothing per frame once the buffers have grown.
  std::swap(s.current, s.last);
  s.current.clear();
  advance_clock_one_frame();
  ++s.presents;
  if (sync == 0) ++s.unpaced;
  s.pumpsSinceFrame = 0;
  core::pump_events();
  headless::detail::run_hook(s.frameHook, s.frameHookGeneration, s.presents);
}

int uptime_ms() { return static_cast<int>(state().clockMs); }

namespace headless {

const std::vector<DrawCall>& current_frame() { return detail::state().current; }
const std::vector<DrawCall>& last_frame() { return detail::state().last; }

std::vector<std::string> last_frame_texts() {
  std::vector<std::string> texts;
  for (const auto& c : detail::state().last)
    if (c.op == Op::Text) texts.push_back(c.text);
  return texts;
}

int frames_presented() { return detail::state().presents; }
int unpaced_presents() { return detail::state().unpaced; }

void set_frame_hook(std::function<void(int frame)> hook) {
  auto& s = detail::state();
  ++s.frameHookGeneration;
  s.frameHook = std::move(hook);
}

void set_uptime_ms(int ms) {
  auto& s = detail::state();
  s.clockMs = ms;
  s.clockCarry = 0;
}

}  // namespace headless
