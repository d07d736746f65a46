// Prints the time per frame of UpdateEnemies with every slot of a 1000-slot
// wave in use, 300 of them live shooters, and their bullet rows filled to a
// given level. The bullet pass visits all 1000 rows every frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "enemies/enemy_bullets.h"
#include "enemies/enemy_dispatcher.h"
#include "enemies/enemy_kind.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

void MakeImages() {
  int* images[] = {&grunt4Image, &fourwayImage, &threewayImage, &baddieBulletImage, &rocketImage, &blobImage,
                   &blueFlatImage, &bulletImage, &grunt3Image};
  const int sizes[][2] = {{25, 23}, {35, 35}, {32, 40}, {26, 7}, {15, 28}, {50, 48}, {20, 35}, {38, 10}, {41, 38}};
  for (int k = 0; k < 9; ++k) *images[k] = create_image(sizes[k][0], sizes[k][1], 1, -1);
}

// 300 live shooters spread over the 1000 slots; rows of live enemies hold
// bulletsPerRow bullets at random places of their row.
void SetUpWorld(int bulletsPerRow, bool firing) {
  std::memset(enemyAlive, 0, sizeof(enemyAlive));
  std::memset(enemyBulletAlive, 0, sizeof(enemyBulletAlive));
  enemySlotCount = 1000;
  const int kinds[] = {Gunner, FourWay, ThreeWay, HeavyGunner};
  int live = 0;
  for (int i = 0; i < enemyPoolSize && live < 300; i += 3, ++live) {
    enemyAlive[i] = 1;
    enemyKind[i] = kinds[live % 4];
    enemyX[i] = 20.0f + (i * 7) % 600;
    enemyY[i] = 20.0f + (i * 13) % 200;
    enemySpeed[i] = 0.3f;
    enemyHitFlash[i] = -1;
    int t = firing ? (i % 30) : -1000000;
    enemyGunnerTimer[i] = enemyFourWayTimer[i] = enemyThreeWayTimer[i] = enemyHeavyGunnerTimer[i] = t;
    enemyCrawlerTimer[i] = enemySpinnerTimer[i] = enemySpreaderTimer[i] = enemyCirclerTimer[i] = -1000000;
    enemyRingGunnerTimer[i] = enemyTripleRingTimer[i] = enemyStraferTimer[i] = enemyElectrodeTimer[i] = -1000000;
    enemyTwinBossRingTimer[i] = enemyTwinBossBurstTimer[i] = -1000000;
    enemyBigBossRingTimer[i] = enemyBigBossFanTimer[i] = -1000000;
    for (int n = 0; n < bulletsPerRow; ++n) {
      int j = TakeEnemyBulletSlot(i);
      if (j < 0) break;
      enemyBulletOriginX[i][j] = 20.0f + rand_int_range(0, 600);
      enemyBulletOriginY[i][j] = 20.0f + rand_int_range(0, 200);
      enemyBulletAngle[i][j] = static_cast<float>(rand_int_range(0, 359));
      enemyBulletDistance[i][j] = 0;
    }
  }
}

// The best of several runs, since the machine is shared.
double MillisPerFrame(int frames) {
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      UpdateEnemies(1.0f, 1.0f);
      present_frame(0);  // drops the recorded draw calls of the frame
    }
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    if (ms < best) best = ms;
  }
  return best;
}

// The cost of looking at every one of the 1000 x 500 alive flags, which the
// per-row bookkeeping avoids.
double MillisFullFlagScan(int frames) {
  volatile long long sink = 0;
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) {
      long long n = 0;
      for (int i = 0; i < enemyPoolSize; ++i) {
        for (int j = 0; j < enemyBulletCapacity; ++j) n += enemyBulletAlive[i][j];
      }
      sink = sink + n;
    }
    auto end = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(end - start).count() / frames;
    if (ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // An optional argument runs only that many bullets per row (for profiling).
  const int only = argc > 1 ? std::atoi(argv[1]) : -1;
  seed_random(7);
  MakeImages();
  soundOn = 0;
  shrapnelLevel = 0;
  playerX = 320;
  playerY = 400;
  playerInvincible = 1;
  waveFrames = 1000;
  enemyBulletSpeed = 0.0f;  // bullets stay put, so the fill level holds
  fireIntervalKind3 = fireIntervalKind7 = fireIntervalKind8 = fireIntervalKind11 = 30;
  std::printf("UpdateEnemies, 1000 slots, 300 live shooters (time per frame)\n");
  for (int perRow : {0, 20, 100, 250}) {
    if (only >= 0 && perRow != only) continue;
    SetUpWorld(perRow, false);
    double ms = MillisPerFrame(100);
    std::printf("  %3d bullets per live row (%6d bullets): %.3f ms\n", perRow, perRow * 300, ms);
  }
  if (only >= 0) return 0;
  SetUpWorld(100, true);
  enemyBulletSpeed = 3.0f;
  double firing = MillisPerFrame(200);
  std::printf("  firing every 30 frames, bullets moving:     %.3f ms\n", firing);
  SetUpWorld(0, false);
  std::printf("  reading all 1000 x 500 alive flags once:    %.3f ms (what a plain scan adds)\n",
              MillisFullFlagScan(200));
  return 0;
}
