// Times frames of the wave game at 1024 x 768 while keeping the pools as full
// as heavy play makes them, and prints the figures. Built against the
// headless backend it measures the simulation (with the draw calls only
// recorded); against the real renderer (SDL_VIDEODRIVER=offscreen) it
// measures simulation plus drawing and counts the GL draw calls.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "modes/wave_game.h"
#include "platform/platform.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

#ifdef WAVE_FRAME_COUNT_GL
extern long long glDrawCallCount;
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Extra kills per frame on top of what the shots do to the wave (each a
// burst and a full spark row), which keeps the particle pools as full as a
// laser barrage makes them: FIZZ_BENCH_KILLS, default 10.
int gKillsPerFrame = 10;
int gStartWave = 3;  // FIZZ_BENCH_WAVE
int gMeasuredFrames = 600;  // FIZZ_BENCH_FRAMES

struct LeaveBench {};

struct Stats {
  std::vector<double> frameMs;
  double workMs = 0, presentMs = 0;
  std::vector<long long> drawCalls;
  long long particles = 0, bursts = 0;
  Clock::time_point lastEnd{};
  long long lastGl = 0;
  int playFrames = 0;
} stats;

float gScaleX = 1.6f, gScaleY = 1.6f;

void MakeImageIfMissing(int& handle, int w, int h) {
  if (handle == 0) handle = create_image(w, h);
}

void MakeImages() {
  MakeImageIfMissing(blueFlatImage, 20, 35);
  MakeImageIfMissing(bulletImage, 38, 10);
  MakeImageIfMissing(blobImage, 50, 48);
  MakeImageIfMissing(rescuableImage, 17, 31);
  MakeImageIfMissing(rescuable2Image, 40, 40);
  MakeImageIfMissing(shrapImage, 10, 2);
  MakeImageIfMissing(starImage, 11, 11);
  MakeImageIfMissing(mouseImage, 64, 64);
  MakeImageIfMissing(grunt3Image, 41, 38);
  MakeImageIfMissing(baddieBulletImage, 26, 7);
  MakeImageIfMissing(backgroundImage, 115, 121);
  MakeImageIfMissing(powerUpSparkImages[0], 256, 256);
  MakeImageIfMissing(powerUpSparkImages[1], 256, 256);
  MakeImageIfMissing(powerUpSparkImages[2], 173, 173);
  MakeImageIfMissing(powerUpSparkImages[3], 256, 256);
}

int LiveCount(const int* alive, int n) {
  int c = 0;
  for (int i = 0; i < n; ++i) c += alive[i] != 0;
  return c;
}

// Keeps every pool the player side owns as full as play can keep it.
void TopUp() {
  playerInvincible = 1;
  laserActive = 1;
  threeWayActive = 1;
  for (int k = 0; k < gKillsPerFrame; ++k) {
    float x = static_cast<float>(rand_int_range(0, 1024));
    float y = static_cast<float>(rand_int_range(0, 768));
    SpawnBurst(gScaleX, gScaleY, x, y, 1.0f, 255, 255, 255, rand_int_range(0, 999));
    SpawnSparks(gScaleX, gScaleY, x, y, 1.0f, 255, 255, 255, rand_int_range(0, 999), 99, 5.0f * gScaleX);
  }
  while (LiveCount(messageAlive, messageCapacity) < messageCapacity)
    AddMessageAt("+12000", rand_int_range(0, 1000), rand_int_range(0, 760));
  while (LiveCount(powerUpAlive, powerUpCapacity) < powerUpCapacity)
    SpawnPowerUp(rand_int_range(0, 1000), rand_int_range(0, 760), rand_int_range(-3, 3), rand_int_range(-3, 3),
                 rand_int_range(0, 3));
  for (int r = 0; r < rescuableCount && r < rescuablePoolSize; ++r) rescuableAlive[r] = 1;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  return v[i];
}

}  // namespace

extern "C" void __real__Z13present_framei(int sync);

extern "C" void __wrap__Z13present_framei(int sync) {
  Clock::time_point workEnd = Clock::now();
  __real__Z13present_framei(sync);
  Clock::time_point presented = Clock::now();
  bool playing = waveFrames >= 60 && gameOver == 0;
  if (playing && stats.lastEnd != Clock::time_point{}) {
    double ms = std::chrono::duration<double, std::milli>(presented - stats.lastEnd).count();
    stats.workMs += std::chrono::duration<double, std::milli>(workEnd - stats.lastEnd).count();
    stats.presentMs += std::chrono::duration<double, std::milli>(presented - workEnd).count();
    stats.frameMs.push_back(ms);
#ifdef WAVE_FRAME_COUNT_GL
    stats.drawCalls.push_back(glDrawCallCount - stats.lastGl);
#endif
    long long p = 0, b = 0;
    for (int e = 0; e < sparkEmitterCapacity; ++e)
      for (int q = 0; q < sparkParticleCapacity; ++q) {
        p += sparkAlive[e][q];
        b += burstAlive[e][q];
      }
    stats.particles += p;
    stats.bursts += b;
    if (static_cast<int>(stats.frameMs.size()) >= gMeasuredFrames) throw LeaveBench{};
  }
  if (waveFrames >= 50) TopUp();
#ifdef WAVE_FRAME_COUNT_GL
  stats.lastGl = glDrawCallCount;
#endif
  stats.lastEnd = Clock::now();
}

int main() {
#ifdef WAVE_FRAME_COUNT_GL
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* backend = "renderer (SDL offscreen): simulation + drawing";
#else
  const char* backend = "headless: simulation (draw calls recorded, not drawn)";
#endif
  if (const char* k = std::getenv("FIZZ_BENCH_KILLS")) gKillsPerFrame = std::max(0, std::atoi(k));
  if (const char* f = std::getenv("FIZZ_BENCH_FRAMES")) gMeasuredFrames = std::max(1, std::atoi(f));
  if (const char* w = std::getenv("FIZZ_BENCH_WAVE")) gStartWave = std::max(1, std::atoi(w));
  if (open_graphics(1024, 768, 0, 60, 0) != 1) {
    std::printf("wave_frame: cannot open 1024 x 768 graphics\n");
    return 0;
  }
  set_auto_mid_handle(1);
  if (const char* font = std::getenv("FIZZ_BENCH_FONT")) {
    fontHandle = load_image_font(font, 20, 4);
    set_image_font(fontHandle);
  }
  MakeImages();
  seed_random(7);
  InitStarfield(gScaleX, gScaleY);
  soundOn = 0;
  musicOn = 0;
  shrapnelLevel = 2;
  autofireOn = 1;
  turboMode = 1;
  feedbackOn = 1;
  difficulty = 1;
  try {
    PlayWaveGame(gScaleX, gScaleY, gStartWave);
  } catch (const LeaveBench&) {
  }
  if (stats.frameMs.empty()) {
    std::printf("wave_frame: no play frames were measured\n");
    return 0;
  }
  double sum = 0;
  for (double ms : stats.frameMs) sum += ms;
  const double n = static_cast<double>(stats.frameMs.size());
  std::printf("wave_frame %s, 1024 x 768, from wave %d, %zu frames, %d extra kills a frame\n", backend, gStartWave,
              stats.frameMs.size(), gKillsPerFrame);
  std::printf("  frame ms: mean %.3f  median %.3f  p95 %.3f  max %.3f\n", sum / n, Percentile(stats.frameMs, 0.5),
              Percentile(stats.frameMs, 0.95), Percentile(stats.frameMs, 1.0));
  std::printf("  of which: game code and queued drawing %.3f, present (rasterising, swap) %.3f\n",
              stats.workMs / n, stats.presentMs / n);
  std::printf("  live per frame: %.0f spark/star particles, %.0f burst particles, %d messages, %d orbs, %d rescuables\n",
              static_cast<double>(stats.particles) / n, static_cast<double>(stats.bursts) / n,
              LiveCount(messageAlive, messageCapacity), LiveCount(powerUpAlive, powerUpCapacity), rescuableCount);
#ifdef WAVE_FRAME_COUNT_GL
  long long gl = 0;
  for (long long c : stats.drawCalls) gl += c;
  std::printf("  GL draw calls per frame: mean %.1f  max %lld\n", static_cast<double>(gl) / n,
              *std::max_element(stats.drawCalls.begin(), stats.drawCalls.end()));
#endif
  return 0;
}
