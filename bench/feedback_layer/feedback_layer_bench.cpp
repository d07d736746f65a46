// A play frame at 1024 x 768 (backdrop, asteroid belt, warp glows, 1,000
// sprites, present, darkening) timed with the feedback layer off and on, and
// a bare frame (present and darkening) with and without the layer. The
// layer adds one texture copy of the 1024 x 1024 target per frame and no
// read-back to memory; target: a frame with the layer stays below 6 ms.
// Each kind of frame is also set against the fill model's floor for what it
// drew (the fill costs measured first, or read from the file given as the
// first argument). Runs on SDL's offscreen driver unless SDL_VIDEODRIVER
// says otherwise.
#include <algorithm>
#include <string>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/fill/fill_measure.h"
#include "bench/fill/fill_model.h"
#include "bench/frame_probe/frame_census.h"
#include "modes/backgrounds.h"
#include "platform/core/backend.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/render_target.h"

namespace {

constexpr int kWarmup = 30;
constexpr int kFrames = 300;
constexpr int kSprites = 1000;

int MakeDisc(int size) {
  core::ImageData d;
  d.width = d.height = size;
  d.handleX = d.handleY = size / 2.0f;
  d.pixels.assign(1, std::vector<uint32_t>(static_cast<size_t>(size) * size));
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      d.pixels[0][static_cast<size_t>(y) * size + x] = dx * dx + dy * dy < r * r ? 0xFFC0A080u : 0u;
    }
  d.version.assign(1, 1);
  return core::image_add(std::move(d));
}

fill::Costs gCosts;

struct Figures {
  double meanMs, p95Ms, maxMs, floorMs, ratio;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Figures RunFrames(bool feedback, bool scene, int sprite) {
  const float s = 1.6f;
  std::vector<double> ms, floors, ratios;
  float zoom = 15.0f, turn = 0.0f;
  seed_random(7);
  InitAsteroidBelt(s, s);
  for (int f = 0; f < kWarmup + kFrames; ++f) {
    const auto start = std::chrono::steady_clock::now();
    if (f % 60 == 0) InitWarpEffect();
    warpFrame += 1;
    zoom += 0.02f;
    turn += 0.1f;
    if (scene) {
      UpdateAsteroidBelt(s, s);
      DrawBackground(s, s, zoom, turn, 120, 40, 200, 500.0f, 240.0f);
    }
    if (feedback) DrawGameFeedbackBackground(s, s, zoom, turn, 120, 40, 200);
    set_blend_mode(BLEND_ALPHA);
    for (int i = 0; scene && i < kSprites; ++i) {
      set_draw_rotation(static_cast<float>((i * 7 + f) % 360));
      set_draw_color(255, (i * 13) & 255, (i * 29) & 255);
      draw_image(sprite, static_cast<float>((i * 37) % 1024), static_cast<float>((i * 53) % 768), 0);
    }
    ResetDrawState();
    if (scene) UpdateWarpEffect(s, s);
    present_frame(0);
    DimScreen(s, s);
    const auto end = std::chrono::steady_clock::now();
    if (f >= kWarmup) {
      const double t = std::chrono::duration<double, std::milli>(end - start).count();
      // The darkening is drawn with the next frame's present; the frame
      // just swapped holds the previous one's.
      const double floor = fill::FrameFloor(*fizz_probe_last_frame(), gCosts).Total();
      ms.push_back(t);
      floors.push_back(floor);
      ratios.push_back(t / floor);
    }
  }
  const double floorMs = Median(floors), ratio = Median(ratios);
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double v : ms) sum += v;
  return {sum / ms.size(), ms[ms.size() * 95 / 100], ms.back(), floorMs, ratio};
}

void PrintFloor(const char* what, const Figures& f) {
  std::printf("  %-30s floor %.2f ms, ratio %.2f\n", what, f.floorMs, f.ratio);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (open_graphics(1024, 768, 0, 60, 0) != 1) {
    std::fprintf(stderr, "no graphics\n");
    return 1;
  }
  InitRenderFile();
  feedbackTarget = tRender::Create(1024, 1024, 2);
  backgroundImage = MakeDisc(121);
  blobImage = MakeDisc(16);
  asteroid2Image = MakeDisc(48);
  backdropAlpha = 0.2f;
  const int sprite = MakeDisc(24);
  gCosts = fill::LoadOrMeasure(argc > 1 ? argv[1] : nullptr, 1024, 768);

  const Figures bare = RunFrames(false, false, sprite);
  const Figures layer = RunFrames(true, false, sprite);
  const Figures off = RunFrames(false, true, sprite);
  const Figures on = RunFrames(true, true, sprite);
  std::printf("play frame at 1024 x 768, %d frames each\n", kFrames);
  std::printf("  present and darkening only:   mean %.2f ms, p95 %.2f ms\n", bare.meanMs, bare.p95Ms);
  std::printf("  the same with the layer:      mean %.2f ms, p95 %.2f ms\n", layer.meanMs, layer.p95Ms);
  std::printf("  feedback layer off: mean %.2f ms, p95 %.2f ms, max %.2f ms\n", off.meanMs, off.p95Ms, off.maxMs);
  std::printf("  feedback layer on:  mean %.2f ms, p95 %.2f ms, max %.2f ms (target: mean below 6 ms)\n",
              on.meanMs, on.p95Ms, on.maxMs);
  std::printf("  layer cost: %.2f ms per frame in the scene, %.2f ms alone (one draw, one 1024 x 1024 copy)\n",
              on.meanMs - off.meanMs, layer.meanMs - bare.meanMs);
  std::printf("  fill floors (%s), median frame time / floor:\n", gCosts.config.c_str());
  PrintFloor("present and darkening only:", bare);
  PrintFloor("the same with the layer:", layer);
  PrintFloor("feedback layer off:", off);
  PrintFloor("feedback layer on:", on);
  std::printf("  %s\n", on.meanMs < 6.0 ? "PASS" : "ABOVE TARGET");
  close_main_graphics();
  return 0;
}
