/*
 * Empties the entity pools by zeroing alive and busy flags, leaving positions, angles and ages as
 * they were. Both public calls run ClearCommonPools and then clear the pools that only they cover.
 * ClearFlags takes the length from the array's type and clamps an explicit count to it, so flags
 * past a given count keep their value.
 */
#include "player/playfield_clearing.h"

#include <algorithm>

#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// The wave's slot counts come from the wave script; a count outside the pool
// must not send the clearing past the arrays.
int ActiveEnemySlots() { return std::clamp(enemySlotCount, 0, enemyPoolSize); }
int ActiveRescuables() { return std::clamp(rescuableCount, 0, rescuablePoolSize); }

template <class T, std::size_t N>
void ClearFlags(T (&flags)[N], int count = static_cast<int>(N)) {
  std::fill(flags, flags + std::clamp(count, 0, static_cast<int>(N)), T{});
}

void ClearEnemiesAndBullets() {
  const int slots = ActiveEnemySlots();
  for (int i = 0; i < slots; ++i) {
    enemyAlive[i] = 0;
    ClearFlags(enemyBulletAlive[i]);
  }
}

void ClearPlayerShots() {
  ClearFlags(playerShotAlive);
  ClearFlags(playerShotSide1Alive);
  ClearFlags(playerShotSide2Alive);
}

// Busy and alive flags must go together: in play, only a dying particle frees its emitter, so one
// left busy with no live particles would ignore new effects.
void ClearParticles() {
  ClearFlags(burstEmitterBusy);
  for (auto& emitter : burstAlive) ClearFlags(emitter);
  ClearFlags(sparkEmitterBusy);
  for (auto& emitter : sparkAlive) ClearFlags(emitter);
}

// What both clearings share.
void ClearCommonPools() {
  ClearEnemiesAndBullets();
  ClearPlayerShots();
  ClearFlags(launchedShotAlive);
  ClearFlags(powerUpAlive, 50);
  ClearParticles();
  ClearFlags(messageAlive);
}

}  // namespace

int ClearAllEntities() {
  ClearCommonPools();
  ClearFlags(driftSpawnlingAlive);
  ClearFlags(aimedSpawnlingAlive);
  ClearFlags(mediumAsteroidAlive);
  ClearFlags(smallAsteroidAlive);
  return 0;
}

int ClearPlayfieldBetweenLessons() {
  ClearCommonPools();
  ClearFlags(rescuableAlive, ActiveRescuables());
  return 0;
}
