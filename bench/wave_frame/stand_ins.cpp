// Weak stand-ins for the systems the wave loop calls that are not part of the
// game library yet. The enemy stand-in does what the dispatcher asks of the
// combat rules each frame for a full wave: every live enemy tests the ship
// and the player's shots and is drawn, and each has a row of live bullets
// that move, test the ship and are drawn.
#include "bench/wave_frame/stand_ins.h"

#include "platform/platform.h"
#include "player/combat.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

bool benchEnemyStandIn = false;

#define STAND_IN __attribute__((weak))

STAND_IN int SetUpWave(float, float) {
  waveCountKind4 = 0;
  enemySlotCount = kBenchEnemies;
  rescuableCount = rescuablePoolSize;
  return 0;
}

STAND_IN int SpawnWave(float scaleX, float scaleY) {
  for (int i = 0; i < kBenchEnemies; ++i) {
    enemyAlive[i] = 1;
    enemyKind[i] = 3;
    // 1 << 30 is 1073741824, which still fits a 32-bit int; ordinary hits barely dent it, so the
    // wave keeps its full load.
    enemyHitPoints[i] = 1 << 30;
    // Rows of 12 in 640 x 480 units: enemy 17 is in column 5, row 1, at (285, 100) before scaling.
    enemyX[i] = (60.0f + 45.0f * static_cast<float>(i % 12)) * scaleX;
    enemyY[i] = (60.0f + 40.0f * static_cast<float>(i / 12)) * scaleY;
    enemyStep[i] = 7.0f * scaleX;  // no net knock-back
    enemyAngle[i] = static_cast<float>(i * 15);
    for (int b = 0; b < kBenchBulletsPerEnemy; ++b) {
      enemyBulletAlive[i][b] = 1;
      // 20 bullets at 18 degree steps make one full ring of 360 degrees.
      enemyBulletAngle[i][b] = static_cast<float>(b * 18);
      enemyBulletOriginX[i][b] = enemyX[i];
      enemyBulletOriginY[i][b] = enemyY[i];
      enemyBulletDistance[i][b] = 0.0f;
    }
  }
  return 0;
}

STAND_IN int SpawnRescuables(float scaleX, float scaleY) {
  for (int r = 0; r < rescuablePoolSize; ++r) {
    rescuableAlive[r] = 1;
    rescuableX[r] = static_cast<float>(rand_int_range(20, 620)) * scaleX;
    rescuableY[r] = static_cast<float>(rand_int_range(20, 460)) * scaleY;
  }
  return 0;
}

STAND_IN int UpdateRescuables(float scaleX, float scaleY) {
  for (int r = 0; r < rescuableCount; ++r)
    if (rescuableAlive[r]) DrawSprite(scaleX, scaleY, rescuableImage, rescuableX[r], rescuableY[r], 0, 3, 1, 255, 255, 255);
  ResetDrawState();
  return 0;
}

STAND_IN int UpdateEnemies(float scaleX, float scaleY) {
  benchEnemyStandIn = true;
  int live = 0;
  for (int i = 0; i < enemySlotCount; ++i) {
    if (enemyAlive[i]) {
      ++live;
      float w = 41.0f * scaleX, h = 38.0f * scaleY;
      DrawSprite(scaleX, scaleY, grunt3Image, enemyX[i], enemyY[i], enemyAngle[i], 3, 1, 255, 255, 255);
      HitPlayerWithBox(scaleX, scaleY, enemyX[i] - w / 4, enemyY[i] - h / 4, w / 2, h / 2);
      HitEnemyWithPlayerShots(1.0f, scaleX, scaleY, 100, hitSound, enemyX[i] - w / 2, enemyY[i] - h / 2, w, h, i);
    }
    // This loop stands outside the alive test, so bullets fly on after their enemy is dead.
    for (int b = 0; b < kBenchBulletsPerEnemy; ++b) {
      if (!enemyBulletAlive[i][b]) continue;
      enemyBulletDistance[i][b] += 3.0f * scaleX;
      // A bullet past its range starts again from its origin instead of dying, which keeps the
      // bullet count constant. At scale 1 it reaches 399 after 133 steps, and the next step, 402,
      // wraps to 0.
      if (enemyBulletDistance[i][b] > 400.0f * scaleX) enemyBulletDistance[i][b] = 0.0f;
      float a = enemyBulletAngle[i][b];
      // The position is worked out afresh from the fixed origin, so rounding errors in x and y
      // don't build up.
      enemyBulletX[i][b] = enemyBulletOriginX[i][b] + enemyBulletDistance[i][b] * static_cast<float>(cos_degrees(a));
      enemyBulletY[i][b] = enemyBulletOriginY[i][b] + enemyBulletDistance[i][b] * static_cast<float>(sin_degrees(a));
      DrawSprite(scaleX, scaleY, baddieBulletImage, enemyBulletX[i][b], enemyBulletY[i][b], a, 4, 1, 255, 255, 255);
      // The 6 x 6 box is in screen pixels and doesn't grow with the scale, unlike the enemy's box.
      HitPlayerWithBox(scaleX, scaleY, enemyBulletX[i][b] - 3, enemyBulletY[i][b] - 3, 6, 6);
    }
  }
  enemyCount = live;
  return 0;
}

STAND_IN int UpdateLaunchedShots(float, float) { return 0; }
STAND_IN int UpdateDriftSpawnlings(float, float) { return 0; }
STAND_IN int UpdateAimedSpawnlings(float, float) { return 0; }
STAND_IN int UpdateMediumAsteroids(float, float) { return 0; }
STAND_IN int UpdateSmallAsteroids(float, float) { return 0; }
STAND_IN int DrawEnemiesFrozen(float, float) { return 0; }
STAND_IN int DrawDriftSpawnlingsFrozen(float, float) { return 0; }
STAND_IN int DrawAimedSpawnlingsFrozen(float, float) { return 0; }
STAND_IN int DrawMediumAsteroidsFrozen(float, float) { return 0; }
STAND_IN int DrawSmallAsteroidsFrozen(float, float) { return 0; }
STAND_IN int LoseLife(float, float, float, float) { return 0; }
STAND_IN int LoseLivesBySuicide(float, float, float, float) { return 0; }
STAND_IN int ClearAllEntities() { return 0; }
STAND_IN int DrawBackground(float scaleX, float scaleY, float scale, float rotation, int red, int green, int blue,
                            float x, float y) {
  // x and y arrive unscaled, whereas pool positions already carry the scale.
  DrawSprite(scale * scaleX, scale * scaleY, backgroundImage, x * scaleX, y * scaleY, rotation, 3, 0.3f, red, green,
             blue);
  ResetDrawState();
  return 0;
}
STAND_IN int DrawGameFeedbackBackground(float, float, float, float, int, int, int) { return 0; }
STAND_IN int InitWarpEffect() { return 0; }
STAND_IN int UpdateWarpEffect(float, float) { return 0; }
STAND_IN int InitAsteroidBelt(float, float) { return 0; }
STAND_IN int UpdateAsteroidBelt(float, float) { return 0; }
STAND_IN int RunPauseMenu(float, float) { return 0; }
STAND_IN int RunGameOverScreen(float, float) { return 0; }
STAND_IN int RunGameCompleteScreen(float, float) { return 0; }
// Returns without presenting a frame, so with this version linked the names scene has no frames to
// measure.
STAND_IN int EnterArcadeHighScore(int, float, float) { return 0; }
