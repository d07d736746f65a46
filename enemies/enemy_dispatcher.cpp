/*
 * Runs one frame for the wave's enemy slots: each living enemy is updated through its kind's table
 * entry and may then fire, and the slot's bullets move afterwards, so a new bullet moves in the
 * frame it is fired. Asteroid collisions follow once all slots are done.
 */
#include "enemies/enemy_dispatcher.h"

#include "enemies/enemy_bullets.h"
#include "enemies/frozen_drawing.h"
#include "enemies/kind_frame.h"

// The wave's slot range, never beyond the arrays whatever enemySlotCount holds.
static int ActiveEnemySlots() {
  if (enemySlotCount < 0) return 0;
  return enemySlotCount < kEnemyPoolSize ? enemySlotCount : kEnemyPoolSize;
}

int UpdateEnemies(float scaleX, float scaleY) {
  // Recounted from zero each frame; an enemy that dies in its own update is still included until
  // the next one.
  enemyCount = 0;
  const int slots = ActiveEnemySlots();
  for (int i = 0; i < slots; ++i) {
    if (enemyAlive[i] == 1) {
      enemyCount += 1;
      const EnemyKindInfo& k = KindInfo(enemyKind[i]);
      if (k.update) k.update(scaleX, scaleY, i);
      // An enemy killed by its own update still fires this frame.
      if (waveFrames > 150) FireEnemyBullets(scaleX, scaleY, i);
    }
    // Bullets outlive their enemy: every row moves.
    UpdateEnemyBullets(scaleX, scaleY, i);
  }
  if (survivalMode == 0) CollideAsteroidEnemies(scaleX, scaleY);
  ResetDrawState();
  return 0;
}

int ZapEnemy(int i, int sparkScale, float scaleX, float scaleY) {
  // Only the enemy goes; its bullets fly on, as UpdateEnemies moves the row of a dead slot too.
  enemyAlive[i] = 0;
  SpawnBurst(scaleX, scaleY, enemyX[i], enemyY[i], 1.0f, 255, 255, 255, Emitter());
  if (shrapnelLevel > 0) {
    SpawnSparks(scaleX, scaleY, enemyX[i], enemyY[i], static_cast<float>(sparkScale), 255, 255, 255, Emitter(), 99,
                5 * scaleX);
  }
  if (soundOn == 1) {
    int n = rand_int_range(1, 3);
    PlayEffectKept(zapChannel, n == 1 ? zapSound : n == 2 ? zap2Sound : zap3Sound);
  }
  return 0;
}

int DrawLineAndMeasure(float x1, float x2, float y1, float y2) {
  draw_line(x1, y1, x2, y2, 1);
  double dx = x1 - x2;
  double dy = y1 - y2;
  // For example, (0, 3, 0, 4) runs from (0, 0) to (3, 4) and gives 5.
  return static_cast<int>(sqrt_double(dx * dx + dy * dy));
}
