// A clean world for the enemy tests: empty pools, known image sizes, the
// ship parked at a fixed point, a seeded random generator.
#pragma once

#include <gtest/gtest.h>

#include "enemies/enemy_kind.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"

// Empties every pool the enemy code touches and resets the state it reads.
void ResetEnemyWorld();

// Puts one live enemy of `kind` in `slot` at (x, y) with the spawn timers.
void PlaceEnemy(int slot, int kind, float x, float y);

// Live bullets of row i.
int LiveBullets(int i);

class EnemyTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetEnemyWorld(); }
};
