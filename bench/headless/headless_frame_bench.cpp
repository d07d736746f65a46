// How fast the headless backend records and presents frames of a busy screen:
// behaviour tests run thousands of frames, so recording must stay cheap.
#include <chrono>
#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/platform.h"

// Drives the platform interface through a fixed script and prints the wall time per frame and per
// draw call. Setup and the scheduled key press come before the clock starts, so only the frame
// loop is timed. The key totals are printed as well, so the results of the queries are used.
int main() {
  constexpr int kFrames = 20000;
  constexpr int kSpritesPerFrame = 400;
  constexpr int kTextsPerFrame = 20;
  constexpr int kInputQueriesPerFrame = 30;

  headless::reset();
  open_graphics(1024, 768, 0, 60, 0);
  // Scheduled ahead of the loop, for frame 10000 of 20000.
  headless::at_frame(kFrames / 2, [] { headless::tap_key(13); });

  const auto start = std::chrono::steady_clock::now();
  long long held = 0, returns = 0;
  for (int f = 0; f < kFrames; ++f) {
    for (int i = 0; i < kSpritesPerFrame; ++i) {
      set_draw_rotation(static_cast<float>(i));
      draw_image(1 + i % 16, static_cast<float>(i), static_cast<float>(f % 480));
    }
    for (int i = 0; i < kTextsPerFrame; ++i) draw_text("Score 0001234567", 10, static_cast<float>(i * 20));
    for (int i = 0; i < kInputQueriesPerFrame; ++i) held += key_down(37 + i % 4);
    returns += key_hit(13);
    present_frame(-1);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  // The per-call figure spreads the whole loop, queries and presenting included, over 8,400,000
  // calls: 0.84 s would print 42.0 us and 100.0 ns.
  const double calls = static_cast<double>(kFrames) * (kSpritesPerFrame + kTextsPerFrame);
  std::printf("frames: %d, draw calls per frame: %d, input queries per frame: %d\n", kFrames,
              kSpritesPerFrame + kTextsPerFrame, kInputQueriesPerFrame + 1);
  std::printf("total: %.3f s, %.1f us per frame, %.1f ns per draw call\n", seconds, seconds * 1e6 / kFrames,
              seconds * 1e9 / calls);
  std::printf("virtual time: %d ms, Return seen %lld time(s), keys held %lld\n", uptime_ms(), returns, held);
  return 0;
}
