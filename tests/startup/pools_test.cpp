#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

TEST(Pools, EveryElementStartsEmpty) {
  EXPECT_EQ(enemyAlive[enemyPoolSize - 1], 0);
  EXPECT_EQ(enemyBulletAlive[enemyPoolSize - 1][enemyBulletCapacity - 1], 0);
  EXPECT_FLOAT_EQ(enemyBulletX[512][250], 0.0f);
  EXPECT_EQ(sparkAlive[sparkEmitterCapacity - 1][sparkParticleCapacity - 1], 0);
  EXPECT_EQ(burstAge[0][0], 0);
  EXPECT_EQ(smallAsteroidAlive[smallAsteroidCapacity - 1], 0);
  EXPECT_EQ(messageText[messageCapacity - 1], "");
  EXPECT_EQ(arcadeNames[scoreTableSize - 1], "");
  EXPECT_EQ(survivalScores[scoreTableSize - 1], 0);
  EXPECT_FLOAT_EQ(powerUpOrbitAngle[powerUpOrbitCapacity - 1][powerUpOrbitDots - 1], 0.0f);
  // The capacity globals the waves change start at the pool sizes.
  EXPECT_EQ(enemySlotCount, enemyPoolSize);
  EXPECT_EQ(rescuableCount, rescuablePoolSize);
}

TEST(Pools, BulletRowsAreSeparateAndTwoDimensional) {
  enemyBulletAlive[3][499] = 1;
  enemyBulletX[3][499] = 7.5f;
  EXPECT_EQ(enemyBulletAlive[4][0], 0);  // the next row starts fresh
  EXPECT_FLOAT_EQ(enemyBulletX[4][0], 0.0f);
  EXPECT_EQ(&enemyBulletAlive[4][0] - &enemyBulletAlive[3][0], enemyBulletCapacity);
}

TEST(Pools, TutorialTextsAndAxisNames) {
  CreatePools();
  EXPECT_EQ(tutorialMessages[0], "Move With Arrows or Left Stick, Aim And Shoot With Mouse or Right stick!");
  EXPECT_EQ(tutorialMessages[3], "Collect Powerups, Red=1-UP, Yellow=+2000 poins, Blue=Triple Shot");
  EXPECT_EQ(tutorialMessages[5], "Dodge Bullets!");
  EXPECT_EQ(tutorialMessages[6], "Dodge Bullets!");
  EXPECT_EQ(tutorialMessages[9], "Good Luck!");
  FillJoyAxisNames();
  const char* names[] = {"joyX", "joyY", "joyZ", "joyR", "joyV", "joyU", "joyHat", "0", "0", "0"};
  for (int i = 0; i < joyAxisNameCount; ++i) EXPECT_EQ(joyAxisNames[i], names[i]) << i;
}

TEST(Pools, ProbeIntoAFullPoolEndsWithoutASlot) {
  headless::reset();
  seed_random(99);
  for (int i = 0; i < smallAsteroidCapacity; ++i) smallAsteroidAlive[i] = 1;
  EXPECT_EQ(ProbeFreeSlot(smallAsteroidAlive, smallAsteroidCapacity), -1);
  // The only free slot is found, wherever it is.
  for (int free : {0, 1234, smallAsteroidCapacity - 1}) {
    smallAsteroidAlive[free] = 0;
    EXPECT_EQ(ProbeFreeSlot(smallAsteroidAlive, smallAsteroidCapacity), free);
    smallAsteroidAlive[free] = 1;
  }
}

TEST(Pools, ProbeDrawsLikeTheOpenSearch) {
  // With free slots the probe makes exactly the draws of a plain search, so a
  // seeded game repeats.
  int alive[10] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
  seed_random(5);
  const int found = ProbeFreeSlot(alive, 10);
  const int after = rand_int_range(0, 1000000);
  seed_random(5);
  int draws = 0;
  int j;
  do {
    j = rand_int_range(0, 9);
    ++draws;
  } while (alive[j] != 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(j, 1);
  EXPECT_GT(draws, 1);  // the seed makes the probe miss at least once
  EXPECT_EQ(rand_int_range(0, 1000000), after);
}

}  // namespace
