/*
 * Checks how SpawnWave and ScatterEnemies fill the global enemy arrays and how UpdateHunter picks
 * its target. A test sets the wave's globals, such as counts, speeds, difficulty and rescuables,
 * runs the call and reads the slots back by index. The slot numbers it expects rest on kinds
 * filling the slots in ascending kind number, with enemySlotCount equal to the sum of the counts.
 * Random placement is checked by ranges over many slots, or by reseeding the generator and
 * repeating the same draws.
 */
#include <string>

#include "enemies/enemy_kind_table.h"
#include "enemies/homing_kinds.h"
#include "enemies/wave_spawning.h"
#include "enemy_fixture.h"
#include "startup/draw_helpers.h"

namespace {

// Clears the counts left by the fixture or an earlier call, so that slot 0 onwards holds this kind
// alone. A test that adds a second kind afterwards must raise enemySlotCount itself, since it is
// set here to this one count.
void OnlyKind(int kind, int count) {
  for (int k = 1; k <= kLastEnemyKind; ++k) *WaveCountOf(k) = 0;
  *WaveCountOf(kind) = count;
  enemySlotCount = count;
}

struct HitPointCase {
  int kind, difficulty, hitPoints;
};

class SpawnHitPoints : public EnemyTest, public ::testing::WithParamInterface<HitPointCase> {};

// Slot 0 must hold the kind's difficulty-dependent hit points. Hunter gives 2 at difficulty 1 and
// 6 at 3, while Crawler gives 10 at 1 but only 20 at 3, and Spinner stays at 40.
TEST_P(SpawnHitPoints, FollowDifficultyAndCaps) {
  const HitPointCase& c = GetParam();
  difficulty = c.difficulty;
  // Only the Grunt case is meant to show this value: toughness 3 at difficulty 2 gives the
  // expected 6.
  gruntToughness = 3;
  rescuableCount = 1;
  OnlyKind(c.kind, 1);
  SpawnWave(1.0f, 1.0f);
  EXPECT_EQ(enemyKind[0], c.kind);
  EXPECT_EQ(enemyHitPoints[0], c.hitPoints);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpawnHitPoints,
    ::testing::Values(HitPointCase{Grunt, 2, 6}, HitPointCase{Hunter, 3, 6}, HitPointCase{Hunter, 1, 2},
                      HitPointCase{HeavyGunner, 3, 21}, HitPointCase{HeavyGunner, 2, 14},
                      HitPointCase{Invincible, 2, 2000}, HitPointCase{Crawler, 3, 20}, HitPointCase{Crawler, 1, 10},
                      HitPointCase{SpikyBall, 3, 9}, HitPointCase{Gunner, 3, 15}, HitPointCase{FourWay, 3, 21},
                      HitPointCase{Spinner, 1, 40}, HitPointCase{Spinner, 3, 40}, HitPointCase{Launcher, 3, 9},
                      HitPointCase{ThreeWay, 3, 20}, HitPointCase{DriftGenerator, 3, 60},
                      HitPointCase{AimedGenerator, 1, 30}, HitPointCase{Spreader, 3, 21},
                      HitPointCase{Electrode, 3, 20}, HitPointCase{Circler, 3, 9}, HitPointCase{RingGunner, 3, 15},
                      HitPointCase{TripleRing, 3, 30}, HitPointCase{Strafer, 3, 9}, HitPointCase{Asteroid, 2, 20},
                      HitPointCase{Wobbler, 3, 3}, HitPointCase{TwinBoss, 3, 150}, HitPointCase{TwinBoss, 2, 100},
                      HitPointCase{BigBoss, 3, 300}, HitPointCase{BigBoss, 1, 150}));

// Spawn speed and heading at scale 1.6 with every wave speed at 0.5: the
// wave speed times scaleX (the Spinner's alone unscaled), and the heading
// toward the centre turned by a quarter turn unless the kind starts at 0.
struct SpawnMotionCase {
  int kind;
  bool scaled, headingZero;
};

class SpawnMotion : public EnemyTest, public ::testing::WithParamInterface<SpawnMotionCase> {};

TEST_P(SpawnMotion, SpeedAndHeading) {
  const SpawnMotionCase& c = GetParam();
  // The pointer is used without a null check, so each kind from 1 to 21 must have a speed variable
  // of its own.
  for (int k = 1; k <= 21; ++k) *WaveSpeedOf(k) = 0.5f;
  OnlyKind(c.kind, 1);
  SpawnWave(1.6f, 1.6f);
  // Stops here on a wrong kind, because the speed and heading expected below belong to c.kind
  // alone.
  ASSERT_EQ(enemyKind[0], c.kind);
  EXPECT_FLOAT_EQ(enemySpeed[0], c.scaled ? 0.8f : 0.5f);
  // Subtracting 270 is the same direction as adding 90, but the raw number is compared. A bearing
  // of 0 must be stored as -270, not 90, so wrapping the angle in SpawnWave would fail this check.
  const float turned = AngleBetween(enemyX[0], enemyY[0], 320 * 1.6f, 240 * 1.6f) - 270;
  EXPECT_FLOAT_EQ(enemyAngle[0], c.headingZero ? 0.0f : turned);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpawnMotion,
    ::testing::Values(SpawnMotionCase{Grunt, true, false}, SpawnMotionCase{HeavyGunner, true, false},
                      SpawnMotionCase{Invincible, true, false}, SpawnMotionCase{Gunner, true, true},
                      SpawnMotionCase{FourWay, true, false}, SpawnMotionCase{Spinner, false, false},
                      SpawnMotionCase{Launcher, true, false}, SpawnMotionCase{ThreeWay, true, false},
                      SpawnMotionCase{DriftGenerator, true, false}, SpawnMotionCase{AimedGenerator, true, false},
                      SpawnMotionCase{Spreader, true, false}, SpawnMotionCase{Electrode, true, false},
                      SpawnMotionCase{RingGunner, true, true}, SpawnMotionCase{TripleRing, true, true},
                      SpawnMotionCase{Wobbler, true, false}),
    [](const ::testing::TestParamInfo<SpawnMotionCase>& info) {
      // The kind's name becomes the test name, so it may hold only letters, digits and
      // underscores, and a kind can appear just once in the list above.
      return std::string(KindInfo(info.param.kind).name);
    });

TEST_F(EnemyTest, SlotsTakeKindsInOrderOfTheCounts) {
  OnlyKind(Grunt, 1);
  waveCountKind2 = 2;
  waveCountKind7 = 1;
  // 1 Grunt, 2 Hunters and 1 Gunner; OnlyKind had left this at 1.
  enemySlotCount = 4;
  rescuableCount = 2;
  SpawnWave(1.0f, 1.0f);
  EXPECT_EQ(enemyKind[0], Grunt);
  EXPECT_EQ(enemyKind[1], Hunter);
  EXPECT_EQ(enemyKind[2], Hunter);
  EXPECT_EQ(enemyKind[3], Gunner);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(enemyAlive[i], 1);
}

TEST_F(EnemyTest, SpawnKeepsClearOfTheCentreCross) {
  OnlyKind(Grunt, 600);
  for (float scale : {1.0f, 1.6f}) {
    SpawnWave(scale, scale);
    for (int i = 0; i < 600; ++i) {
      // Each axis is checked alone, which makes the barred area a cross and not a box. The limits
      // themselves are allowed: at scale 1.6 an x of 432 or 592 passes and anything between fails.
      EXPECT_FALSE(enemyX[i] > 270 * scale && enemyX[i] < 370 * scale) << enemyX[i];
      EXPECT_FALSE(enemyY[i] > 190 * scale && enemyY[i] < 290 * scale) << enemyY[i];
      // The lower limit stays at 20 at both scales, while the upper one grows from 620 to 992.
      EXPECT_GE(enemyX[i], 20);
      EXPECT_LE(enemyX[i], static_cast<int>(620 * scale));
      // These slots are Grunts, yet the Circler and TwinBoss timers must be set as well: the spawn
      // resets them whatever the kind.
      EXPECT_EQ(enemyHitFlash[i], -1);
      EXPECT_LT(enemyCirclerTimer[i], 0);
      EXPECT_GE(enemyCirclerTimer[i], -255);
      EXPECT_EQ(enemyTwinBossRingTimer[i], -501);
      EXPECT_EQ(enemyTwinBossBurstTimer[i], -1);
    }
  }
}

TEST_F(EnemyTest, CrawlersStartOnAnEdgeFacingAlongIt) {
  OnlyKind(Crawler, 200);
  SpawnWave(1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    const float x = enemyX[i], y = enemyY[i], a = enemyAngle[i];
    // Position and heading are tested as a pair, so a Crawler on the left edge facing 180 fails.
    // Exact comparison works because these whole numbers are exact in a float.
    const bool left = x == 15 && a == 0, right = x == 630 && a == 180;
    const bool top = y == 15 && a == 90, bottom = y == 470 && a == 270;
    EXPECT_TRUE(left || right || top || bottom) << x << "," << y << " facing " << a;
  }
}

TEST_F(EnemyTest, LoopBonusAndSpeedCaps) {
  loopLevel = 2;
  difficulty = 2;
  waveSpeedKind1 = 0.4f;
  waveSpeedKind7 = 0.8f;
  waveSpeedKind4 = 0.6f;
  OnlyKind(Grunt, 1);
  waveCountKind4 = 1;
  waveCountKind7 = 1;
  waveCountKind22 = 1;
  enemySlotCount = 4;
  SpawnWave(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(enemySpeed[0], 1.4f);  // 0.4 + 2 div 2
  EXPECT_FLOAT_EQ(enemySpeed[1], 1.2f);  // Invincible capped
  EXPECT_FLOAT_EQ(enemySpeed[2], 1.5f);  // Gunner capped
  EXPECT_FLOAT_EQ(enemySpeed[3], 0.0f);  // bosses never speed up

  // Here 1 div 2 is 0, so no bonus is added. Invincible is still cut from 2.0 to 1.2, and the
  // Grunt's 0.4 shows that the first call did not write its bonus back into waveSpeedKind1.
  loopLevel = 1;
  waveSpeedKind4 = 2.0f;
  SpawnWave(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(enemySpeed[1], 1.2f);
  EXPECT_FLOAT_EQ(enemySpeed[0], 0.4f);
}

TEST_F(EnemyTest, SlowSpikyBallsAndStrafersStartAtOne) {
  waveSpeedKind6 = 0.5f;
  waveSpeedKind19 = 0.5f;
  OnlyKind(SpikyBall, 5);
  waveCountKind19 = 5;
  enemySlotCount = 10;
  SpawnWave(1.0f, 1.0f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(enemySpeed[i], 1.0f);
    EXPECT_FLOAT_EQ(enemyBounceDY[i], 1.0f);
  }
  for (int i = 5; i < 10; ++i) {
    EXPECT_FLOAT_EQ(enemySpeed[i], 1.0f);
    EXPECT_FLOAT_EQ(enemyAngle[i], 90.0f);
    EXPECT_GE(enemyY[i], 50);
    EXPECT_LE(enemyY[i], 150);
  }
}

TEST_F(EnemyTest, SurvivalSpawnsOnlyTheInitialSlotsAlive) {
  survivalMode = 1;
  initialActiveEnemies = 15;
  OnlyKind(Grunt, 40);
  SpawnWave(1.0f, 1.0f);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(enemyAlive[i], i < 15 ? 1 : 0) << i;
  // A slot beyond the first 15 is not alive but already has its kind.
  EXPECT_EQ(enemyKind[30], Grunt);
}

TEST_F(EnemyTest, HunterWithoutRescuablesChasesTheShip) {
  rescuableCount = 0;
  OnlyKind(Hunter, 3);
  playerX = 500;
  playerY = 100;
  SpawnWave(1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(enemyTargetRescuable[i], -1);
    EXPECT_EQ(enemyTargetX[i], 500);
    EXPECT_EQ(enemyTargetY[i], 100);
  }
}

TEST_F(EnemyTest, HunterTargetOutsideTheWaveCountsAsGone) {
  // A rescuable of an earlier, larger wave is still flagged alive in slot 50.
  rescuableCount = 5;
  // The alive flag alone must not make slot 50 a target, as only indexes below rescuableCount
  // belong to this wave. Chasing it would move the Hunter left towards x 10 instead of right to
  // 101.
  rescuableAlive[50] = 1;
  rescuableX[50] = 10;
  rescuableY[50] = 10;
  PlaceEnemy(0, Hunter, 100, 240);
  enemySpeed[0] = 1.0f;
  enemyTargetRescuable[0] = 50;
  playerX = 300;
  playerY = 240;
  UpdateHunter(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyTargetX[0], 300);
  EXPECT_EQ(enemyTargetY[0], 240);
  EXPECT_NEAR(enemyX[0], 101.0f, 1e-4);

  // A live rescuable of this wave is chased instead of the ship.
  rescuableAlive[2] = 1;
  // The fraction tells truncation from rounding: the target must become 100, not 101.
  rescuableX[2] = 100.7f;
  rescuableY[2] = 400.2f;
  enemyTargetRescuable[0] = 2;
  UpdateHunter(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyTargetX[0], 100);
  EXPECT_EQ(enemyTargetY[0], 400);
  EXPECT_GT(enemyY[0], 240.5f);

  survivalMode = 1;  // in Survival every Hunter heads for the ship
  UpdateHunter(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyTargetX[0], 300);
}

TEST_F(EnemyTest, ScatterReplacesReArmsAndRetargets) {
  rescuableCount = 4;
  rescuableAlive[3] = 1;  // the only one left
  rescuedCount = 3;
  OnlyKind(Crawler, 1);  // slots fill in kind order: Crawler, Gunner, TwinBoss
  waveCountKind7 = 1;
  waveCountKind22 = 1;
  enemySlotCount = 3;
  SpawnWave(1.0f, 1.0f);
  ASSERT_EQ(enemyKind[1], Gunner);
  ASSERT_EQ(enemyKind[2], TwinBoss);
  int ringMinus501 = 0;
  for (int round = 0; round < 40; ++round) {
    // Dirtied again in each round, so that each scatter has to do the reset itself.
    enemyGunnerTimer[1] = 33;
    enemyHitFlash[1] = 7;
    enemyX[2] = 10;
    ScatterEnemies(1.0f, 1.0f);
    EXPECT_EQ(enemyGunnerTimer[1], -1);
    EXPECT_EQ(enemyHitFlash[1], -1);
    EXPECT_EQ(enemyTargetRescuable[1], 3);
    EXPECT_FALSE(enemyX[1] > 270 && enemyX[1] < 370);
    int ring = enemyTwinBossRingTimer[2];
    int burst = enemyTwinBossBurstTimer[2];
    // One of the two timers starts at -1 and the other at -501, and a random choice decides which.
    EXPECT_TRUE((ring == -501 && burst == -1) || (ring == -1 && burst == -501));
    ringMinus501 += ring == -501;
    EXPECT_FLOAT_EQ(enemyX[2], 320.0f);
    EXPECT_FLOAT_EQ(enemyY[2], 100.0f);
    EXPECT_TRUE(enemyX[0] == 15 || enemyX[0] == 630 || enemyY[0] == 15 || enemyY[0] == 470);
  }
  // A fair choice gives about 20 of 40, so these wide limits catch a choice that is stuck or
  // heavily one-sided without failing on ordinary luck.
  EXPECT_GT(ringMinus501, 5);
  EXPECT_LT(ringMinus501, 35);
}

TEST_F(EnemyTest, ScatterEndsWhenTheCountersDisagreeWithTheFlags) {
  // No rescuable alive although the counters say one is: the target draw
  // must give up instead of drawing forever.
  rescuableCount = 4;
  rescuedCount = 1;
  OnlyKind(Grunt, 2);
  SpawnWave(1.0f, 1.0f);
  enemyTargetRescuable[0] = 2;
  ScatterEnemies(1.0f, 1.0f);
  // With no live rescuable to find, the old index is kept.
  EXPECT_EQ(enemyTargetRescuable[0], 2);
}

// Replays the draws of one slot's placement: position, the two band coins.
void ReplayPlacement() {
  int x = rand_int_range(20, 620);
  int y = rand_int_range(20, 460);
  if (x > 270 && x < 370) rand_int_range(0, 1);
  if (y > 190 && y < 290) rand_int_range(0, 1);
}

TEST_F(EnemyTest, CirclerOrbitDrawsComeInTheirOrder) {
  OnlyKind(Circler, 1);
  for (int seed : {5, 77, 4242}) {
    // Spawn: radius, orbit angle, phase.
    seed_random(seed);
    SpawnWave(1.0f, 1.0f);
    // The same seed restarts the same sequence, so the draws below must match those made inside
    // SpawnWave one for one.
    seed_random(seed);
    ReplayPlacement();
    int radius = rand_int_range(-30, 30);
    int angle = rand_int_range(0, 300);
    int phase = rand_int_range(0, 359);
    EXPECT_FLOAT_EQ(enemyStep[0], 180.0f + radius);
    EXPECT_FLOAT_EQ(enemyAngle[0], static_cast<float>(angle));
    EXPECT_FLOAT_EQ(enemyPhase[0], static_cast<float>(phase));

    // Scatter: radius, phase, orbit angle.
    seed_random(seed + 1);
    ScatterEnemies(1.0f, 1.0f);
    seed_random(seed + 1);
    ReplayPlacement();
    // Phase now comes before the orbit angle, the reverse of the spawn. The two have different
    // ranges, so swapping them changes the results.
    radius = rand_int_range(-30, 30);
    phase = rand_int_range(0, 359);
    angle = rand_int_range(0, 300);
    EXPECT_FLOAT_EQ(enemyStep[0], 180.0f + radius);
    EXPECT_FLOAT_EQ(enemyPhase[0], static_cast<float>(phase));
    EXPECT_FLOAT_EQ(enemyAngle[0], static_cast<float>(angle));
  }
}

TEST_F(EnemyTest, EmptyWaveSpawnsNothing) {
  enemySlotCount = 0;
  SpawnWave(1.0f, 1.0f);
  ScatterEnemies(1.0f, 1.0f);
  EXPECT_EQ(enemyAlive[0], 0);
}

}  // namespace
