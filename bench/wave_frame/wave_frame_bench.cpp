// Times the game's own frames, scene by scene, through its real loops:
//   wave1   ordinary play on wave 1
//   wave50  wave 50: the boss, the asteroid belt and the feedback layer
//   heavy   wave 3 with every pool as full as heavy play keeps it (invincible,
//           so the feedback layer is on too, laser, extra kills each frame)
//   warp    the 40-frame warp-in that opens every wave and follows every death
//   names   the name-entry screen with its bouncing blobs
// Each frame runs unpaced and is timed from one present to the next. Built
// against the headless backend it measures the simulation (draw calls only
// recorded); against the real renderer (SDL's offscreen driver unless
// SDL_VIDEODRIVER says otherwise) it measures simulation plus drawing, counts
// each frame's GL draw calls and fill, and prints the frame's time as a ratio
// to the floor the fill model gives for that fill on this machine.
//
//   wave_frame_offscreen [--size WxH] [--costs FILE] [--scenes a,b,...]
//
// The fill costs come from FILE (written by fill_bench at the same size on
// the same driver) or are measured here first. FIZZ_BENCH_FRAMES sets the
// frames per scene (default 300), FIZZ_BENCH_KILLS the extra kills per frame
// of the heavy scene (default 10).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "modes/backgrounds.h"
#include "modes/name_entry.h"
#include "modes/wave_game.h"
#include "platform/platform.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"

#ifdef WAVE_FRAME_REAL_ASSETS
#include "assets/embedded_assets.h"
#endif
#ifdef WAVE_FRAME_COUNT_GL
#include "bench/fill/fill_measure.h"
#include "bench/fill/fill_model.h"
#include "bench/frame_probe/frame_census.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

int gKillsPerFrame = 10;
int gFramesPerScene = 300;
float gScaleX = 1.6f, gScaleY = 1.6f;
int gWidth = 1024, gHeight = 768;

struct LeaveBench {};

enum class Scene { Wave1, Wave50, Heavy, Warp, Names };
struct SceneInfo {
  Scene scene;
  const char* name;
};
const SceneInfo kScenes[] = {
    {Scene::Wave1, "wave1"}, {Scene::Wave50, "wave50"}, {Scene::Heavy, "heavy"},
    {Scene::Warp, "warp"},   {Scene::Names, "names"},
};

struct Stats {
  std::vector<double> frameMs, floorMs, ratio;
  double workMs = 0, presentMs = 0;
  long long drawCalls = 0, shapes = 0;
  double pixels = 0;
  Clock::time_point lastEnd{};
};
Stats gStats;
Scene gScene = Scene::Wave1;
bool gMeasuring = false;

#ifdef WAVE_FRAME_COUNT_GL
fill::Costs gCosts;
#endif

void MakeImageIfMissing(int& handle, int w, int h) {
  if (handle == 0) handle = create_image(w, h);
}

// Stand-ins of the real sizes where the pictures are not linked in.
void MakeImages() {
  MakeImageIfMissing(blueFlatImage, 20, 35);
  MakeImageIfMissing(bulletImage, 38, 10);
  MakeImageIfMissing(blobImage, 64, 64);
  MakeImageIfMissing(blob3Image, 64, 64);
  MakeImageIfMissing(rescuableImage, 17, 31);
  MakeImageIfMissing(rescuable2Image, 40, 40);
  MakeImageIfMissing(shrapImage, 10, 2);
  MakeImageIfMissing(starImage, 11, 11);
  MakeImageIfMissing(mouseImage, 64, 64);
  MakeImageIfMissing(grunt3Image, 41, 38);
  MakeImageIfMissing(baddieBulletImage, 26, 7);
  MakeImageIfMissing(backgroundImage, 115, 121);
  MakeImageIfMissing(asteroid2Image, 64, 64);
  MakeImageIfMissing(powerUpSparkImages[0], 256, 256);
  MakeImageIfMissing(powerUpSparkImages[1], 256, 256);
  MakeImageIfMissing(powerUpSparkImages[2], 173, 173);
  MakeImageIfMissing(powerUpSparkImages[3], 256, 256);
  if (feedbackTarget == 0) feedbackTarget = tRender::Create(1024, 1024, 2);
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
    float x = static_cast<float>(rand_int_range(0, gWidth));
    float y = static_cast<float>(rand_int_range(0, gHeight));
    SpawnBurst(gScaleX, gScaleY, x, y, 1.0f, 255, 255, 255, rand_int_range(0, 999));
    SpawnSparks(gScaleX, gScaleY, x, y, 1.0f, 255, 255, 255, rand_int_range(0, 999), 99, 5.0f * gScaleX);
  }
  while (LiveCount(messageAlive, messageCapacity) < messageCapacity)
    AddMessageAt("+12000", rand_int_range(0, gWidth - 24), rand_int_range(0, gHeight - 8));
  while (LiveCount(powerUpAlive, powerUpCapacity) < powerUpCapacity)
    SpawnPowerUp(rand_int_range(0, gWidth - 24), rand_int_range(0, gHeight - 8), rand_int_range(-3, 3),
                 rand_int_range(-3, 3), rand_int_range(0, 3));
  for (int r = 0; r < rescuableCount && r < rescuablePoolSize; ++r) rescuableAlive[r] = 1;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
  return v[i];
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Whether the frame just presented belongs to the scene being measured.
bool InScene() {
  switch (gScene) {
    case Scene::Wave1:
    case Scene::Wave50:
    case Scene::Heavy:
      return waveFrames >= 60 && gameOver == 0;
    case Scene::Warp:
    case Scene::Names:
      return true;
  }
  return false;
}

}  // namespace

extern "C" void __real__Z13present_framei(int sync);

// Every present of the game's loops passes here: unpaced, timed, counted.
extern "C" void __wrap__Z13present_framei(int /*sync*/) {
  const Clock::time_point workEnd = Clock::now();
  __real__Z13present_framei(0);
  const Clock::time_point presented = Clock::now();
  if (gMeasuring && InScene() && gStats.lastEnd != Clock::time_point{}) {
    const double ms = Ms(gStats.lastEnd, presented);
    gStats.workMs += Ms(gStats.lastEnd, workEnd);
    gStats.presentMs += Ms(workEnd, presented);
    gStats.frameMs.push_back(ms);
#ifdef WAVE_FRAME_COUNT_GL
    const census::FrameCensus* c = fizz_probe_last_frame();
    const double floor = fill::FrameFloor(*c, gCosts).Total();
    gStats.floorMs.push_back(floor);
    gStats.ratio.push_back(floor > 0 ? ms / floor : 0);
    gStats.drawCalls += c->drawCalls;
    gStats.shapes += c->TotalShapes();
    gStats.pixels += c->TotalPixels();
#endif
    if (static_cast<int>(gStats.frameMs.size()) >= gFramesPerScene) throw LeaveBench{};
  }
  // No game over in a measured wave: the ship always has a life to lose.
  if (gScene != Scene::Names) lives = std::max(lives, 2);
  if (gScene == Scene::Heavy && waveFrames >= 50) TopUp();
  gStats.lastEnd = Clock::now();
}

namespace {

void RunScene(Scene scene) {
  gScene = scene;
  gStats = Stats{};
  gMeasuring = true;
  seed_random(7);
  playerInvincible = 0;
  laserActive = 0;
  try {
    switch (scene) {
      case Scene::Wave1:
        PlayWaveGame(gScaleX, gScaleY, 1);
        break;
      case Scene::Wave50:
        PlayWaveGame(gScaleX, gScaleY, 50);
        break;
      case Scene::Heavy:
        PlayWaveGame(gScaleX, gScaleY, 3);
        break;
      case Scene::Warp:
        for (;;) {
          InitWarpEffect();
          PlayWarpIn(gScaleX, gScaleY);
        }
      case Scene::Names:
        arcadeScores[9] = 0;
        EnterArcadeHighScore(1000, gScaleX, gScaleY);
        break;
    }
  } catch (const LeaveBench&) {
  }
  gMeasuring = false;
}

void PrintScene(const char* name) {
  const Stats& s = gStats;
  if (s.frameMs.empty()) {
    std::printf("  %-7s no frames measured\n", name);
    return;
  }
  double sum = 0;
  for (double ms : s.frameMs) sum += ms;
  const double n = static_cast<double>(s.frameMs.size());
  std::printf("  %-7s %4zu frames  ms: mean %6.2f median %6.2f p95 %6.2f max %6.2f   code+queue %5.2f present %5.2f",
              name, s.frameMs.size(), sum / n, Percentile(s.frameMs, 0.5), Percentile(s.frameMs, 0.95),
              Percentile(s.frameMs, 1.0), s.workMs / n, s.presentMs / n);
#ifdef WAVE_FRAME_COUNT_GL
  std::printf("\n          floor %6.2f ms  ratio %5.2f (median)   draw calls %.0f  shapes %.0f  pixels %.2f M",
              Percentile(s.floorMs, 0.5), Percentile(s.ratio, 0.5), static_cast<double>(s.drawCalls) / n,
              static_cast<double>(s.shapes) / n, s.pixels / n / 1e6);
#endif
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string costsFile, only;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &gWidth, &gHeight) != 2) return 2;
    } else if (!std::strcmp(argv[i], "--costs") && i + 1 < argc) {
      costsFile = argv[++i];
    } else if (!std::strcmp(argv[i], "--scenes") && i + 1 < argc) {
      only = std::string(",") + argv[++i] + ",";
    } else {
      std::fprintf(stderr, "usage: %s [--size WxH] [--costs FILE] [--scenes a,b,...]\n", argv[0]);
      return 2;
    }
  }
  gScaleX = gWidth / 640.0f;
  gScaleY = gHeight / 480.0f;
#ifdef WAVE_FRAME_COUNT_GL
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* backend = "renderer (SDL offscreen): simulation + drawing";
#else
  const char* backend = "headless: simulation (draw calls recorded, not drawn)";
#endif
  if (const char* k = std::getenv("FIZZ_BENCH_KILLS")) gKillsPerFrame = std::max(0, std::atoi(k));
  if (const char* f = std::getenv("FIZZ_BENCH_FRAMES")) gFramesPerScene = std::max(1, std::atoi(f));
  // Scores and settings the name entry saves go to a folder of their own.
  std::string dataDir = (std::filesystem::temp_directory_path() / "fizz_wave_frame_XXXXXX").string();
  if (mkdtemp(dataDir.data())) {
    setenv("XDG_DATA_HOME", dataDir.c_str(), 1);
  } else {
    dataDir.clear();
  }
  auto removeDataDir = [&dataDir] {
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  };
  unsetenv("FIZZWICK_SCORE_HOST");

  InitRenderFile();
  if (open_graphics(gWidth, gHeight, 0, 60, 0) != 1) {
    std::printf("wave_frame: cannot open %d x %d graphics\n", gWidth, gHeight);
    removeDataDir();
    return 0;
  }
  set_auto_mid_handle(1);
#ifdef WAVE_FRAME_REAL_ASSETS
  // The game's own pictures, font and sounds, as start-up loads them.
  RegisterEmbeddedAssets();
  fontHandle = load_image_font("incbin::QV01.TTF", 20, 4);
  LoadAssets();
  LoadBackgroundImage();
  const char* pictures = "the game's pictures";
#else
  const char* pictures = "blank stand-ins of the pictures";
#endif
  set_image_font(fontHandle);
  MakeImages();
  InitStarfield(gScaleX, gScaleY);
  soundOn = 0;
  musicOn = 0;
  shrapnelLevel = 2;
  autofireOn = 1;
  turboMode = 1;
  feedbackOn = 1;
  difficulty = 1;
  arcadeMode = 1;

#ifdef WAVE_FRAME_COUNT_GL
  gCosts = fill::LoadOrMeasure(costsFile.c_str(), gWidth, gHeight, &costsFile);
#endif
  std::printf("wave_frame %s, %d x %d, %s, %d frames a scene, %d extra kills a frame in heavy\n", backend, gWidth,
              gHeight, pictures, gFramesPerScene, gKillsPerFrame);
#ifdef WAVE_FRAME_COUNT_GL
  std::printf("  fill costs: %s (%s)\n", costsFile.c_str(), gCosts.config.c_str());
#endif
  for (const SceneInfo& s : kScenes) {
    if (!only.empty() && only.find(std::string(",") + s.name + ",") == std::string::npos) continue;
    RunScene(s.scene);
    PrintScene(s.name);
  }
  removeDataDir();
  return 0;
}
