/*
 * Checks the rescuables and the pools of spawnlings, asteroids and launched shots, together with
 * the enemies that feed or eat them. A test writes pool slots directly, calls an update with the
 * two scales and reads back alive flags, positions, counts and score. Spawning takes a free slot,
 * while the live counts come from the pool updates, so they are read after one. The last part
 * compares kills in freshly reset worlds to single out one kind of drop.
 */
#include <cstring>
#include <set>

#include "enemies/hazard_pools.h"
#include "enemies/homing_kinds.h"
#include "enemies/rescuables.h"
#include "enemy_fixture.h"
#include "player/combat.h"

namespace {

TEST_F(EnemyTest, RescuableWalksDiagonallyThenStraight) {
  rescuableCount = 1;
  rescuableAlive[0] = 1;
  rescuableX[0] = 100;
  rescuableY[0] = 100;
  rescuableTargetX[0] = 110;
  rescuableTargetY[0] = 104;
  // Both axes move 0.5 a call until y arrives: 4 / 0.5 = 8 calls, ending at (104, 104). The 6
  // pixels left in x take 12 more; the second loop stops after 11, at 109.5, with the target
  // unchanged.
  for (int f = 1; f <= 8; ++f) {
    UpdateRescuables(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(rescuableX[0], 100 + 0.5f * f);
    EXPECT_FLOAT_EQ(rescuableY[0], 100 + 0.5f * f);
  }
  for (int f = 1; f <= 11; ++f) {
    UpdateRescuables(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(rescuableY[0], 104);
    EXPECT_EQ(rescuableTargetX[0], 110);
  }
  UpdateRescuables(1.0f, 1.0f);  // the twelfth straight step reaches it
  EXPECT_FLOAT_EQ(rescuableX[0], 110);
  // Arriving picks a new target within the same call.
  EXPECT_FALSE(rescuableTargetX[0] == 110 && rescuableTargetY[0] == 104);
  EXPECT_GE(rescuableTargetX[0], 20);
  EXPECT_LE(rescuableTargetX[0], 620);
}

TEST_F(EnemyTest, RescuableSpawnFillsOnlyTheWavesSlots) {
  rescuableCount = 0;
  SpawnRescuables(1.0f, 1.0f);
  EXPECT_EQ(rescuableAlive[0], 0);
  rescuableCount = 30;
  SpawnRescuables(1.6f, 1.6f);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(rescuableAlive[i], 1);
    EXPECT_GE(rescuableX[i], 20);
    // The far limits grow with the scale: 620 * 1.6 = 992 and 460 * 1.6 = 736.
    EXPECT_LE(rescuableX[i], 992);
    EXPECT_LE(rescuableY[i], 736);
  }
  EXPECT_EQ(rescuableAlive[30], 0);
}

TEST_F(EnemyTest, PulsesSwingBetweenTheirBounds) {
  pulseColour = 2;
  pulseColourStep = 2;
  pulseScale = 1.0f;
  pulseScaleStep = -0.01f;
  int minColour = 1000, maxColour = -1;
  float minScale = 10, maxScale = -1;
  for (int f = 0; f < 400; ++f) {
    UpdateRescuables(1.0f, 1.0f);
    minColour = std::min(minColour, pulseColour);
    maxColour = std::max(maxColour, pulseColour);
    // The scale starts at 1.0, far above its band, and needs 95 calls of 0.01 to fall to 0.05;
    // recording earlier would take the start as the maximum. The tolerance of 0.011 allows for one
    // step of overshoot.
    if (f > 100) {
      minScale = std::min(minScale, pulseScale);
      maxScale = std::max(maxScale, pulseScale);
    }
  }
  EXPECT_EQ(minColour, 0);
  EXPECT_EQ(maxColour, 250);
  EXPECT_NEAR(minScale, 0.05f, 0.011f);
  EXPECT_NEAR(maxScale, 0.3f, 0.011f);
}

TEST_F(EnemyTest, LiveCountsTheWaveClearReads) {
  SpawnDriftSpawnling(100, 100);
  SpawnDriftSpawnling(200, 100);
  SpawnAimedSpawnling(50, 50);
  SpawnMediumAsteroid(400, 400);
  SpawnSmallAsteroid(400, 100);
  SpawnSmallAsteroid(100, 400);
  UpdateDriftSpawnlings(1.0f, 1.0f);
  UpdateAimedSpawnlings(1.0f, 1.0f);
  UpdateMediumAsteroids(1.0f, 1.0f);
  UpdateSmallAsteroids(1.0f, 1.0f);
  EXPECT_EQ(driftSpawnlingCount, 2);
  EXPECT_EQ(aimedSpawnlingCount, 1);
  EXPECT_EQ(mediumAsteroidCount, 1);
  EXPECT_EQ(smallAsteroidCount, 2);

  // The launched-shot count reflects the last slot only.
  launchedShotAlive[5] = 1;
  launchedShotX[5] = 100;
  launchedShotY[5] = 100;
  UpdateLaunchedShots(1.0f, 1.0f);
  EXPECT_EQ(launchedShotCount, 0);
  launchedShotAlive[199] = 1;
  launchedShotX[199] = 500;
  launchedShotY[199] = 400;
  // Slot 5 is still alive as well, yet the count becomes 1 and not 2.
  UpdateLaunchedShots(1.0f, 1.0f);
  EXPECT_EQ(launchedShotCount, 1);
}

TEST_F(EnemyTest, FullSpawnlingPoolSkipsTheSpawn) {
  for (int j = 0; j < driftSpawnlingCapacity; ++j) {
    driftSpawnlingAlive[j] = 1;
    // 7 marks the old contents, so a spawn that overwrote a live slot would show up as 300.
    driftSpawnlingX[j] = 7;
  }
  SpawnDriftSpawnling(300, 300);  // must return
  for (int j = 0; j < driftSpawnlingCapacity; ++j) EXPECT_FLOAT_EQ(driftSpawnlingX[j], 7);
  for (int j = 0; j < aimedSpawnlingCapacity; ++j) aimedSpawnlingAlive[j] = 1;
  SpawnAimedSpawnling(300, 300);
  // With a single free slot, the search has to get as far as 123.
  aimedSpawnlingAlive[123] = 0;
  SpawnAimedSpawnling(300, 300);
  EXPECT_EQ(aimedSpawnlingAlive[123], 1);
  EXPECT_FLOAT_EQ(aimedSpawnlingX[123], 300);
}

TEST_F(EnemyTest, DriftVelocityIsNeverZero) {
  driftSpawnlingMaxSpeed = 3.0f;
  std::set<int> seen;
  // Enough random spawns for all six whole-number velocities to turn up; those that find the pool
  // full are skipped. With 0 left out on both axes, a spawnling cannot drift along one row or
  // column.
  for (int k = 0; k < 300; ++k) {
    SpawnDriftSpawnling(300, 300);
  }
  for (int j = 0; j < driftSpawnlingCapacity; ++j) {
    if (!driftSpawnlingAlive[j]) continue;
    EXPECT_NE(driftSpawnlingVX[j], 0);
    EXPECT_NE(driftSpawnlingVY[j], 0);
    seen.insert(static_cast<int>(driftSpawnlingVX[j]));
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 1, 2, 3}));
}

TEST_F(EnemyTest, GeneratorEmitsOncePerDueFrameBelowItsCap) {
  fireIntervalKind12 = 5;
  PlaceEnemy(0, DriftGenerator, 100, 100);
  enemySpeed[0] = 0;
  enemyDriftGeneratorTimer[0] = 4;
  waveFrames = 150;
  // Set by hand to one below the cap of 150. The timer goes from 4 to 5, reaches the interval, and
  // one spawnling appears.
  driftSpawnlingCount = 149;
  UpdateDriftGenerator(1.0f, 1.0f, 0);
  int alive = 0;
  for (int j = 0; j < driftSpawnlingCapacity; ++j) alive += driftSpawnlingAlive[j];
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(enemyDriftGeneratorTimer[0], 0);

  driftSpawnlingCount = 150;
  enemyDriftGeneratorTimer[0] = 4;
  UpdateDriftGenerator(1.0f, 1.0f, 0);
  alive = 0;
  for (int j = 0; j < driftSpawnlingCapacity; ++j) alive += driftSpawnlingAlive[j];
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(enemyDriftGeneratorTimer[0], 0);  // restarts with nothing emitted

  // Before frame 150 the timer just keeps counting.
  waveFrames = 149;
  driftSpawnlingCount = 0;
  enemyDriftGeneratorTimer[0] = 9;
  // 9 is already past the interval of 5, yet the timer goes on to 10 instead of restarting.
  UpdateDriftGenerator(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyDriftGeneratorTimer[0], 10);
}

TEST_F(EnemyTest, AimedGeneratorEmitsNearItself) {
  fireIntervalKind13 = 1;
  aimedSpawnlingSpeed = 1.0f;
  PlaceEnemy(0, AimedGenerator, 300, 300);
  enemySpeed[0] = 0;
  waveFrames = 200;
  for (int f = 0; f < 20; ++f) {
    // A timer beyond the interval of 1 also counts as due, so each of the 20 calls emits one
    // spawnling.
    enemyAimedGeneratorTimer[0] = 5;
    UpdateAimedGenerator(1.0f, 1.0f, 0);
  }
  int alive = 0;
  for (int j = 0; j < aimedSpawnlingCapacity; ++j) {
    if (!aimedSpawnlingAlive[j]) continue;
    ++alive;
    EXPECT_LE(std::abs(aimedSpawnlingX[j] - 300), 25);
    EXPECT_LE(std::abs(aimedSpawnlingY[j] - 300), 25);
  }
  EXPECT_EQ(alive, 20);
}

TEST_F(EnemyTest, LauncherRespectsTheLaunchCap) {
  fireIntervalKind10 = 10;
  PlaceEnemy(0, Launcher, 100, 100);
  enemySpeed[0] = 0;
  waveFrames = 150;
  launchedInPlay = 150;
  enemyLauncherTimer[0] = 9;
  UpdateLauncher(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyLauncherTimer[0], 0);
  EXPECT_EQ(launchedInPlay, 150);
  int alive = 0;
  for (int j = 0; j < launchedShotCapacity; ++j) alive += launchedShotAlive[j];
  EXPECT_EQ(alive, 0);

  // One below the cap the launch goes ahead, and the launcher raises launchedInPlay itself,
  // without a recount of the pool.
  launchedInPlay = 149;
  enemyLauncherTimer[0] = 9;
  UpdateLauncher(1.0f, 1.0f, 0);
  EXPECT_EQ(launchedInPlay, 150);
  alive = 0;
  for (int j = 0; j < launchedShotCapacity; ++j) alive += launchedShotAlive[j];
  EXPECT_EQ(alive, 1);
}

TEST_F(EnemyTest, LaserShotKillsSpawnlingAndFliesOnButNotThroughAsteroids) {
  laserActive = 1;
  multiplier = 2;
  difficulty = 3;
  driftSpawnlingAlive[0] = 1;
  driftSpawnlingX[0] = 200;
  driftSpawnlingY[0] = 200;
  driftSpawnlingVX[0] = 1;
  driftSpawnlingVY[0] = 1;
  playerShotAlive[0] = 1;
  playerShotX[0] = 201;
  playerShotY[0] = 201;
  // The shot survives this kill because the laser is on, and the asteroid below then uses up the
  // same shot. Each target gives 15 * 2 * 3 = 90, so the score ends at 180.
  UpdateDriftSpawnlings(1.0f, 1.0f);
  EXPECT_EQ(driftSpawnlingAlive[0], 0);
  EXPECT_EQ(playerShotAlive[0], 1);
  EXPECT_EQ(score, 15 * 2 * 3);

  smallAsteroidAlive[0] = 1;
  smallAsteroidX[0] = 200;
  smallAsteroidY[0] = 200;
  smallAsteroidVX[0] = 1;
  smallAsteroidVY[0] = 1;
  UpdateSmallAsteroids(1.0f, 1.0f);
  EXPECT_EQ(smallAsteroidAlive[0], 0);
  EXPECT_EQ(playerShotAlive[0], 0);
  EXPECT_EQ(score, 2 * 15 * 2 * 3);
}

TEST_F(EnemyTest, SpawnlingKillNearTheIntLimitHoldsScoreAndCounters) {
  multiplier = 10;
  difficulty = 3;
  // The kill is worth 15 * 10 * 3 = 450, far more than the 5 left. Signed overflow is undefined in
  // C++, so the counters have to stop at the limit instead of adding past it.
  score = 2147483647 - 5;
  survivalKills = 2147483647 - 1;
  chainKills = 2147483647;
  shotHitsThisLife = 2147483647;
  driftSpawnlingAlive[0] = 1;
  driftSpawnlingX[0] = 200;
  driftSpawnlingY[0] = 200;
  driftSpawnlingVX[0] = 1;
  driftSpawnlingVY[0] = 1;
  playerShotAlive[0] = 1;
  playerShotX[0] = 201;
  playerShotY[0] = 201;
  UpdateDriftSpawnlings(1.0f, 1.0f);
  EXPECT_EQ(driftSpawnlingAlive[0], 0);
  EXPECT_EQ(score, 2147483647);
  EXPECT_EQ(survivalKills, 2147483647);
  EXPECT_EQ(chainKills, 2147483647);
  EXPECT_EQ(shotHitsThisLife, 2147483647);
}

TEST_F(EnemyTest, ShotMediumAsteroidSplitsIntoThree) {
  mediumAsteroidAlive[0] = 1;
  mediumAsteroidX[0] = 300;
  mediumAsteroidY[0] = 300;
  mediumAsteroidVX[0] = 0;
  mediumAsteroidVY[0] = 0;
  // A side shot in slot 4 shows that the hit test looks beyond the centre shots and beyond slot 0.
  playerShotSide1Alive[4] = 1;
  playerShotSide1X[4] = 300;
  playerShotSide1Y[4] = 300;
  UpdateMediumAsteroids(1.0f, 1.0f);
  int small = 0;
  for (int j = 0; j < smallAsteroidCapacity; ++j) small += smallAsteroidAlive[j];
  EXPECT_EQ(small, 3);
  EXPECT_EQ(playerShotSide1Alive[4], 0);
  EXPECT_EQ(mediumAsteroidAlive[0], 0);
}

TEST_F(EnemyTest, LaunchedShotsHomeAndPopAtWaveClear) {
  launchedSpeed = 3;
  launchedShotAlive[3] = 1;
  launchedShotX[3] = 100;
  launchedShotY[3] = 240;
  playerX = 400;
  playerY = 240;
  UpdateLaunchedShots(1.6f, 1.6f);
  EXPECT_EQ(launchedShotStep[3], 4);  // 3 x 1.6, whole pixels
  EXPECT_FLOAT_EQ(launchedShotX[3], 104);
  launchedInPlay = 1;
  waveCleared = 1;
  UpdateLaunchedShots(1.0f, 1.0f);
  EXPECT_EQ(launchedShotAlive[3], 0);
  EXPECT_EQ(launchedInPlay, 1);  // a zap is not a kill
  EXPECT_EQ(score, 0);
}

TEST_F(EnemyTest, ScattersLeaveTheCentreCrossEmpty) {
  for (int j = 0; j < 200; ++j) {
    driftSpawnlingAlive[j] = aimedSpawnlingAlive[j] = mediumAsteroidAlive[j] = smallAsteroidAlive[j] = 1;
  }
  ScatterDriftSpawnlings(1.0f, 1.0f);
  ScatterAimedSpawnlings(1.0f, 1.0f);
  ScatterMediumAsteroids(1.0f, 1.0f);
  ScatterSmallAsteroids(1.0f, 1.0f);
  // Each axis is checked by itself, so the empty area is a full-height strip from x 270 to 370 and
  // a full-width strip from y 190 to 290, not just a box in the middle.
  for (int j = 0; j < 200; ++j) {
    for (float x : {driftSpawnlingX[j], aimedSpawnlingX[j], mediumAsteroidX[j], smallAsteroidX[j]}) {
      EXPECT_FALSE(x > 270 && x < 370);
    }
    for (float y : {driftSpawnlingY[j], aimedSpawnlingY[j], mediumAsteroidY[j], smallAsteroidY[j]}) {
      EXPECT_FALSE(y > 190 && y < 290);
    }
    EXPECT_NE(mediumAsteroidVX[j], 0);
  }
}

TEST_F(EnemyTest, CrowdedAimedSpawnlingIsClampedOnScreen) {
  aimedSpawnlingSpeed = 0;
  aimedSpawnlingAlive[0] = 1;
  aimedSpawnlingX[0] = 100;
  aimedSpawnlingY[0] = 100;
  aimedSpawnlingAlive[1] = 1;
  aimedSpawnlingX[1] = 700;
  aimedSpawnlingY[1] = -30;
  // Speed 0 rules out homing movement, so the clamp accounts for the change in slot 1: 700 to 640
  // and -30 to 0. In survival mode the same position is kept.
  UpdateAimedSpawnlings(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(aimedSpawnlingX[1], 640);
  EXPECT_FLOAT_EQ(aimedSpawnlingY[1], 0);
  survivalMode = 1;
  aimedSpawnlingX[1] = 700;
  UpdateAimedSpawnlings(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(aimedSpawnlingX[1], 700);
}

TEST_F(EnemyTest, HunterEatsRescuableFromFrame200) {
  rescuableCount = 3;
  rescuableAlive[0] = 1;
  rescuableX[0] = 100;
  rescuableY[0] = 110;
  rescuableAlive[2] = 1;
  rescuableX[2] = 500;
  rescuableY[2] = 400;
  PlaceEnemy(0, Hunter, 100, 100);
  enemySpeed[0] = 0;
  enemyTargetRescuable[0] = 0;
  waveFrames = 199;
  UpdateHunter(1.0f, 1.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 1);
  waveFrames = 200;
  // The distance of 10 pixels is the same as in the call before; only the frame number differs.
  // The meal also raises launchedInPlay, and the Hunter then targets slot 2, as slot 1 is not
  // alive.
  UpdateHunter(1.0f, 1.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 0);
  EXPECT_EQ(rescuablesLost, 1);
  EXPECT_EQ(launchedInPlay, 1);
  EXPECT_EQ(enemyTargetRescuable[0], 2);
}

}  // namespace

namespace {

int OrbsOfType(int type) {
  int n = 0;
  for (int k = 0; k < powerUpCapacity; ++k) n += powerUpAlive[k] == 1 && powerUpType[k] == type;
  return n;
}

// Puts a standing spawnling and a shot on one point, so a single update makes the kill. Slot 0 of
// both pools is overwritten.
void ShootAimedSpawnlingAt(float x, float y) {
  aimedSpawnlingAlive[0] = 1;
  aimedSpawnlingX[0] = x;
  aimedSpawnlingY[0] = y;
  aimedSpawnlingSpeed = 0;
  playerShotAlive[0] = 1;
  playerShotX[0] = x;
  playerShotY[0] = y;
  UpdateAimedSpawnlings(1.0f, 1.0f);
}

// Orbs after one spawnling kill from a fresh, equally seeded world, so two
// calls differ only by the chain drop.
int OrbsAfterKill(int chainBefore, int threeWay) {
  // Has to come first, or it would wipe the values set below. The equal seed makes random drops
  // the same in both calls, so they cancel out in the difference.
  ResetEnemyWorld();
  chainKills = chainBefore;
  threeWayActive = threeWay;
  ShootAimedSpawnlingAt(200, 200);
  int orbs = 0;
  for (int k = 0; k < powerUpCapacity; ++k) orbs += powerUpAlive[k];
  return orbs;
}

TEST_F(EnemyTest, EveryTenthChainKillDropsAThreeWayOrb) {
  // The kill is counted before the drop is decided: 9 becomes 10 and drops an orb, 10 becomes 11
  // and does not, which makes it the baseline.
  EXPECT_EQ(OrbsAfterKill(9, 0) - OrbsAfterKill(10, 0), 1);
  EXPECT_EQ(OrbsAfterKill(99, 0) - OrbsAfterKill(10, 0), 1);
  EXPECT_EQ(OrbsAfterKill(109, 0) - OrbsAfterKill(10, 0), 0);  // the hundredth is the last
  EXPECT_EQ(OrbsAfterKill(9, 1) - OrbsAfterKill(10, 1), 0);    // not while three-way is on
  // Run again for the world it leaves, which the checks below read. They ask for at least one orb
  // because a random drop may have the same type.
  OrbsAfterKill(9, 0);
  EXPECT_GE(OrbsOfType(1), 1);
  EXPECT_EQ(chainKills, 10);
  EXPECT_EQ(aimedSpawnlingAlive[0], 0);
  EXPECT_EQ(playerShotAlive[0], 0);  // no laser: the shot is used up
  EXPECT_EQ(survivalKills, 1);
  EXPECT_EQ(score, 15);
}

}  // namespace
