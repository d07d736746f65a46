// Which pools each clearing empties, and how far.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "player/playfield_clearing.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// One alive flag of a pool: the flag itself and whether each clearing takes it.
struct Flag {
  std::string name;
  // Points straight into a global pool, so a test can set and read any flag without knowing its
  // array.
  int* flag;
  bool byAllEntities, byLessons;
};

// Samples sit at the edges of the pools. With 30 enemy slots and 5 rescuables in use, indices 29
// and 4 are the last to be cleared and 30 and 5 the first to be left alone. A new pool needs a row
// here with its two expectations.
std::vector<Flag> Flags() {
  return {
      {"enemy first", &enemyAlive[0], true, true},
      {"enemy last active", &enemyAlive[29], true, true},
      {"enemy beyond the wave", &enemyAlive[30], false, false},
      {"bullet of an active enemy", &enemyBulletAlive[29][enemyBulletCapacity - 1], true, true},
      {"bullet beyond the wave", &enemyBulletAlive[30][0], false, false},
      {"centre shot", &playerShotAlive[playerShotCapacity - 1], true, true},
      {"side shot 1", &playerShotSide1Alive[0], true, true},
      {"side shot 2", &playerShotSide2Alive[playerShotCapacity - 1], true, true},
      {"launched shot", &launchedShotAlive[launchedShotCapacity - 1], true, true},
      {"power-up orb", &powerUpAlive[49], true, true},
      {"burst emitter", &burstEmitterBusy[burstEmitterCapacity - 1], true, true},
      {"burst particle", &burstAlive[burstEmitterCapacity - 1][burstParticleCapacity - 1], true, true},
      {"spark emitter", &sparkEmitterBusy[sparkEmitterCapacity - 1], true, true},
      {"spark particle", &sparkAlive[sparkEmitterCapacity - 1][sparkParticleCapacity - 1], true, true},
      {"message", &messageAlive[messageCapacity - 1], true, true},
      {"rescuable last active", &rescuableAlive[4], false, true},
      {"rescuable beyond the wave", &rescuableAlive[5], false, false},
      {"drift spawnling", &driftSpawnlingAlive[driftSpawnlingCapacity - 1], true, false},
      {"aimed spawnling", &aimedSpawnlingAlive[aimedSpawnlingCapacity - 1], true, false},
      {"medium asteroid", &mediumAsteroidAlive[mediumAsteroidCapacity - 1], true, false},
      {"small asteroid", &smallAsteroidAlive[smallAsteroidCapacity - 1], true, false},
  };
}

struct Clearing {
  const char* name;
  int (*clear)();
  // Pointer to the member of Flag that holds this clearing's expectations, so one test body serves
  // both functions.
  bool Flag::*takes;
};

class PlayfieldClearing : public ::testing::TestWithParam<Clearing> {};

TEST_P(PlayfieldClearing, EmptiesExactlyItsPools) {
  const Clearing c = GetParam();
  // These counts must agree with the indices used in Flags.
  enemySlotCount = 30;
  rescuableCount = 5;
  // Every flag goes up, including those that must survive, so clearing too much fails just as
  // clearing too little does.
  for (const Flag& f : Flags()) *f.flag = 1;
  lives = 6;
  score = 1234;
  enemyCount = 17;
  EXPECT_EQ(c.clear(), 0);
  // Reads the expectation through the member pointer: true wants 0, false wants the flag still at
  // 1.
  for (const Flag& f : Flags()) EXPECT_EQ(*f.flag, f.*c.takes ? 0 : 1) << c.name << ": " << f.name;
  // Counters are left alone.
  EXPECT_EQ(lives, 6);
  EXPECT_EQ(score, 1234);
  EXPECT_EQ(enemyCount, 17);
  EXPECT_EQ(enemySlotCount, 30);
  EXPECT_EQ(rescuableCount, 5);
}

// A slot count beyond the pool (or below 0) stays inside the arrays.
TEST_P(PlayfieldClearing, SlotCountsOutsideThePoolsStayInside) {
  const Clearing c = GetParam();
  // A count above the pool is cut to its size, so the last slot is still cleared. With -3 the loop
  // clears nothing and the flag stays 1.
  for (int counts : {enemyPoolSize + 500, -3}) {
    enemySlotCount = counts;
    rescuableCount = counts;
    enemyAlive[enemyPoolSize - 1] = 1;
    rescuableAlive[rescuablePoolSize - 1] = 1;
    c.clear();
    const int want = counts > 0 ? 0 : 1;
    EXPECT_EQ(enemyAlive[enemyPoolSize - 1], want) << counts;
    // Only the clearing between lessons takes rescuables, so the other one is not checked here.
    if (c.clear == &ClearPlayfieldBetweenLessons) EXPECT_EQ(rescuableAlive[rescuablePoolSize - 1], want) << counts;
  }
  // Puts the counts back within the pools, since they are globals that later tests use.
  enemySlotCount = enemyPoolSize;
  rescuableCount = rescuablePoolSize;
}

INSTANTIATE_TEST_SUITE_P(Both, PlayfieldClearing,
                         ::testing::Values(Clearing{"ClearAllEntities", &ClearAllEntities, &Flag::byAllEntities},
                                           Clearing{"ClearPlayfieldBetweenLessons", &ClearPlayfieldBetweenLessons,
                                                    &Flag::byLessons}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
