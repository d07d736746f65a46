/*
 * Drives the combat functions directly and compares the global game state they leave behind with
 * exact numbers. A test writes enemies, shots or rescuables into the global pool arrays, makes one
 * call that resolves a collision, a drop or a spawn, then reads back score, counters, alive flags
 * and popup messages. Nothing advances between calls, so what one call leaves is still there for
 * the next, and loops clear the pool they inspect before each round. Random results are checked by
 * range or frequency, or by replaying the generator from the same seed.
 */
#include <algorithm>

#include "player/combat.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "tests/player/player_fixture.h"

namespace {

// Fills pool slots by hand instead of through the spawn functions, so a test knows which slot it
// uses and no random draw or difficulty scaling alters the enemy. The scales sx and sy come from
// the base fixture.
class CombatTest : public PlayerTest {
 protected:
  // Only these fields are written. Anything else a test depends on, such as enemyTargetRescuable,
  // has to be set by the test itself. A hit flash of -1 is the idle value; a hit raises it to 10.
  void PlaceEnemy(int slot, int kind, int hitPoints, float x = 100.0f, float y = 100.0f) {
    enemyAlive[slot] = 1;
    enemyKind[slot] = kind;
    enemyHitPoints[slot] = hitPoints;
    enemyX[slot] = x;
    enemyY[slot] = y;
    enemyStep[slot] = 0.0f;
    enemyAngle[slot] = 0.0f;
    enemyHitFlash[slot] = -1;
  }
  // Shots of one slot number live in three separate arrays: centre, side 1 and side 2. Tests that
  // need a side shot set its arrays directly.
  void PlaceCentreShot(int s, float x, float y) {
    playerShotAlive[s] = 1;
    playerShotX[s] = x;
    playerShotY[s] = y;
  }
  // Tests the shots against a 20 x 20 box centred on the enemy. An enemy at (100, 100) gets the
  // box from (90, 90) to (110, 110), so a shot at (100, 100) lies well inside it.
  void Hit(int slot, int points = 100) {
    HitEnemyWithPlayerShots(1.0f, sx, sy, points, 0, enemyX[slot] - 10.0f, enemyY[slot] - 10.0f, 20.0f, 20.0f, slot);
  }
};

TEST_F(CombatTest, KillScoresCountsAndShowsTheGain) {
  multiplier = 2;
  difficulty = 2;
  PlaceEnemy(0, 1, 1);
  PlaceCentreShot(5, 100.0f, 100.0f);
  Hit(0);
  EXPECT_EQ(enemyAlive[0], 0);
  EXPECT_EQ(playerShotAlive[5], 0);
  // A kill pays points x multiplier x difficulty: 100 x 2 x 2 = 400. The same figure must appear
  // in the popup, while survivalKills grows by the multiplier alone.
  EXPECT_EQ(score, 400);
  EXPECT_EQ(shotHitsThisLife, 1);
  EXPECT_EQ(chainKills, 1);
  EXPECT_EQ(waveKills, 1);
  EXPECT_EQ(survivalKills, 2);
  EXPECT_EQ(CountLiveMessages("+400"), 1);
  EXPECT_EQ(CountAliveBursts(), 26);
  EXPECT_NEAR(enemyX[0], 93.0f, 1e-4f);  // knocked back against its heading
}

TEST_F(CombatTest, HitWithoutKillFlashesScoresAndShowsTheMultiplier) {
  multiplier = 4;
  PlaceEnemy(2, 3, 15);
  PlaceCentreShot(0, 100.0f, 100.0f);
  Hit(2);
  EXPECT_EQ(enemyAlive[2], 1);
  EXPECT_EQ(enemyHitPoints[2], 14);
  EXPECT_EQ(enemyHitFlash[2], 10);
  // A hit that does not kill pays multiplier x difficulty and ignores the points argument. The
  // expected 4 therefore also relies on the fixture starting at difficulty 1. The popup shows the
  // multiplier, not the score gained.
  EXPECT_EQ(score, 4);
  EXPECT_EQ(shotHitsThisLife, 1);
  EXPECT_EQ(CountLiveMessages("4"), 1);
}

TEST_F(CombatTest, CentreShotCannotHurtAnInvincibleButASideShotCan) {
  difficulty = 2;
  PlaceEnemy(0, 4, 1000);
  PlaceCentreShot(0, 100.0f, 100.0f);
  Hit(0);
  EXPECT_EQ(enemyHitPoints[0], 1000);
  EXPECT_EQ(playerShotAlive[0], 0);  // consumed all the same
  EXPECT_EQ(score, 2);
  EXPECT_EQ(enemyHitFlash[0], 10);
  EXPECT_EQ(shotHitsThisLife, 0);  // hits on Invincibles do not feed the multiplier
  // The first message is still alive because nothing updates messages between the two hits. A
  // popup from the side shot would raise the count of "1" to 2.
  playerShotSide1Alive[1] = 1;
  playerShotSide1X[1] = 100.0f;
  playerShotSide1Y[1] = 100.0f;
  Hit(0);
  EXPECT_EQ(enemyHitPoints[0], 999);
  EXPECT_EQ(CountLiveMessages("1"), 1);  // only the centre shot showed a number
}

TEST_F(CombatTest, LaserTakesFivePointsAndFliesOn) {
  laserActive = 1;
  PlaceEnemy(0, 3, 15);
  PlaceCentreShot(0, 100.0f, 100.0f);
  Hit(0);
  // The laser takes 15 down to 10 and leaves the shot alive, where an ordinary centre shot takes
  // one point and is used up.
  EXPECT_EQ(enemyHitPoints[0], 10);
  EXPECT_EQ(playerShotAlive[0], 1);
}

// Both shots overlap the enemy within a single call. The second still counts after the first has
// taken the last hit point, so rewards go by shot and not by enemy: 2 x 100 points and two kills
// on each counter.
TEST_F(CombatTest, TwoShotsOfOneSlotOnADyingEnemyCountTheKillTwice) {
  PlaceEnemy(0, 1, 1);
  PlaceCentreShot(0, 100.0f, 100.0f);
  playerShotSide2Alive[0] = 1;
  playerShotSide2X[0] = 101.0f;
  playerShotSide2Y[0] = 101.0f;
  Hit(0);
  EXPECT_EQ(score, 200);
  EXPECT_EQ(chainKills, 2);
  EXPECT_EQ(waveKills, 2);
}

TEST_F(CombatTest, ShotOutsideTheBoxMisses) {
  PlaceEnemy(0, 1, 1);
  // The box ends at x 110, so a shot at 140 is clear of it by 30 pixels and must stay in flight.
  PlaceCentreShot(0, 140.0f, 100.0f);
  Hit(0);
  EXPECT_EQ(enemyAlive[0], 1);
  EXPECT_EQ(playerShotAlive[0], 1);
}

TEST_F(CombatTest, SurvivalKillShowsKillsAndDropsNothing) {
  survivalMode = 1;
  multiplier = 3;
  PlaceEnemy(0, 9, 1);  // a Spinner always drops outside Survival
  PlaceCentreShot(0, 100.0f, 100.0f);
  Hit(0);
  EXPECT_EQ(survivalKills, 3);
  EXPECT_EQ(CountLiveMessages("Kills +3"), 1);
  EXPECT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 0);
}

TEST_F(CombatTest, KilledAsteroidBreaksIntoThreeMediumOnes) {
  PlaceEnemy(0, 20, 1);
  PlaceCentreShot(0, 100.0f, 100.0f);
  Hit(0);
  // Exactly three pieces are expected, each within 30 pixels of the parent horizontally and moving
  // on both axes. A zero velocity component would leave a piece drifting along a single axis.
  EXPECT_EQ(std::count(std::begin(mediumAsteroidAlive), std::end(mediumAsteroidAlive), 1), 3);
  for (int j = 0; j < mediumAsteroidCapacity; ++j) {
    if (mediumAsteroidAlive[j] != 1) continue;
    EXPECT_NE(mediumAsteroidVX[j], 0.0f);
    EXPECT_NE(mediumAsteroidVY[j], 0.0f);
    EXPECT_EQ(mediumAsteroidSize[j], 3);
    EXPECT_LE(std::abs(mediumAsteroidX[j] - 100.0f), 30.0f);
  }
}

// Covers the kinds whose drop does not depend on a chance roll: kind 9 gives type 2, kind 11 gives
// an orb only while threeWayActive is 0, and kind 4 gives nothing however often it is tried.
TEST_F(CombatTest, FixedDropsFollowTheKind) {
  PlaceEnemy(0, 9, 1);
  DropPowerUpForKind(sx, sy, 0);
  ASSERT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 1);
  int j = static_cast<int>(std::find(std::begin(powerUpAlive), std::end(powerUpAlive), 1) - std::begin(powerUpAlive));
  EXPECT_EQ(powerUpType[j], 2);
  EXPECT_EQ(powerUpX[j], 100);
  EXPECT_GE(powerUpVX[j], -3);
  EXPECT_LE(powerUpVX[j], 3);
  ClearPlayfield();
  PlaceEnemy(0, 11, 1);
  threeWayActive = 1;
  DropPowerUpForKind(sx, sy, 0);
  EXPECT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 0);
  threeWayActive = 0;
  DropPowerUpForKind(sx, sy, 0);
  EXPECT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 1);
  ClearPlayfield();
  PlaceEnemy(0, 4, 1);
  for (int i = 0; i < 200; ++i) DropPowerUpForKind(sx, sy, 0);
  EXPECT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 0);
}

TEST_F(CombatTest, GruntDropsRarelyWithTypesFromTheRoll) {
  PlaceEnemy(0, 1, 1);
  int drops = 0;
  for (int i = 0; i < 2000; ++i) {
    ClearPlayfield();
    DropPowerUpForKind(sx, sy, 0);
    for (int j = 0; j < powerUpCapacity; ++j) {
      if (powerUpAlive[j] != 1) continue;
      ++drops;
      // The pool is emptied before each drop, so an orb found here came from the latest call and
      // its type must equal the roll that call left in the global.
      EXPECT_EQ(powerUpType[j], powerUpTypeRoll);
    }
  }
  // c > 48 out of 0..50: 2 chances in 51.
  EXPECT_GT(drops, 40);
  // 2000 x 2 / 51 is about 78 expected drops. The limits lie far to either side, so ordinary
  // random variation does not fail the test but a bound that is off by a few steps does.
  EXPECT_LT(drops, 130);
}

TEST_F(CombatTest, ShipBoxHitSetsDeathUnlessInvincible) {
  // Ship box at 640 x 480: (315, 235, 10, 10); a box touching its right edge.
  HitPlayerWithBox(sx, sy, 325.0f, 235.0f, 5.0f, 5.0f);
  EXPECT_EQ(playerDied, 1);
  EXPECT_EQ(CountAliveBursts(), 26);
  playerDied = 0;
  // The ship's right edge is 315 + 10 = 325. A box starting exactly there counts as a hit, and one
  // starting a single pixel further at 326 does not. playerDied is reset by hand first because a
  // miss leaves the flag as it was.
  HitPlayerWithBox(sx, sy, 326.0f, 235.0f, 5.0f, 5.0f);
  EXPECT_EQ(playerDied, 0);
  playerInvincible = 1;
  HitPlayerWithBox(sx, sy, 320.0f, 240.0f, 5.0f, 5.0f);
  EXPECT_EQ(playerDied, 0);
}

TEST_F(CombatTest, TutorialHitSetsTheFlagWithoutEffects) {
  tutorialMode = 1;
  HitPlayerWithBox(sx, sy, 320.0f, 240.0f, 5.0f, 5.0f);
  EXPECT_EQ(playerDied, 1);
  EXPECT_EQ(CountAliveBursts(), 0);
  EXPECT_EQ(CountAliveSparks(), 0);
}

// Rescuable 0 lies on the lower edge of the enemy's box, 90 + 20 = 110, and the other two are far
// away. The same call is made at frame 199 and at frame 200 to pin the threshold. Afterwards the
// Hunter must aim at 1 or 2, the ones still alive.
TEST_F(CombatTest, HunterTurnsARescuableIntoALaunchedShotFromFrameTwoHundred) {
  PlaceEnemy(0, 2, 2);
  rescuableCount = 3;
  for (int r = 0; r < 3; ++r) {
    rescuableAlive[r] = 1;
    rescuableX[r] = 500.0f;
    rescuableY[r] = 400.0f;
  }
  rescuableX[0] = 100.0f;
  rescuableY[0] = 110.0f;
  waveFrames = 199;
  HitRescuablesWithEnemy(sx, sy, 90.0f, 90.0f, 20.0f, 20.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 1);
  waveFrames = 200;
  HitRescuablesWithEnemy(sx, sy, 90.0f, 90.0f, 20.0f, 20.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 0);
  EXPECT_EQ(rescuablesLost, 1);
  EXPECT_EQ(launchedInPlay, 1);
  EXPECT_EQ(std::count(std::begin(launchedShotAlive), std::end(launchedShotAlive), 1), 1);
  EXPECT_TRUE(enemyTargetRescuable[0] == 1 || enemyTargetRescuable[0] == 2);
}

// After the hit the counters give 2 - 0 - 1 = 1 rescuable left although none is alive. The call
// has to return and keep target 7; a search that ran until it found a live one would never end.
TEST_F(CombatTest, HunterWithNoRescuableLeftKeepsItsTarget) {
  PlaceEnemy(0, 2, 2);
  rescuableCount = 2;
  rescuedCount = 0;
  rescuablesLost = 0;  // the counters claim one more is left, yet none is alive
  rescuableAlive[0] = 1;
  rescuableX[0] = 100.0f;
  rescuableY[0] = 110.0f;
  enemyTargetRescuable[0] = 7;
  waveFrames = 200;
  HitRescuablesWithEnemy(sx, sy, 90.0f, 90.0f, 20.0f, 20.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 0);
  EXPECT_EQ(enemyTargetRescuable[0], 7);
}

TEST_F(CombatTest, InvincibleEatsRescuables) {
  PlaceEnemy(0, 4, 1000);
  rescuableCount = 1;
  rescuableAlive[0] = 1;
  rescuableX[0] = 100.0f;
  rescuableY[0] = 110.0f;
  waveFrames = 200;
  HitRescuablesWithEnemy(sx, sy, 90.0f, 90.0f, 20.0f, 20.0f, 0);
  EXPECT_EQ(rescuableAlive[0], 0);
  EXPECT_EQ(rescuablesLost, 1);
  // The rescuable counts as lost, as with a Hunter, but an Invincible launches nothing in its
  // place.
  EXPECT_EQ(launchedInPlay, 0);
}

TEST_F(CombatTest, FullPoolsSkipEverySpawn) {
  std::fill(std::begin(smallAsteroidAlive), std::end(smallAsteroidAlive), 1);
  std::fill(std::begin(mediumAsteroidAlive), std::end(mediumAsteroidAlive), 1);
  std::fill(std::begin(launchedShotAlive), std::end(launchedShotAlive), 1);
  std::fill(std::begin(powerUpAlive), std::end(powerUpAlive), 1);
  std::fill(std::begin(messageAlive), std::end(messageAlive), 1);
  // The -1 is a marker: a spawn that overwrote slot 0 of a full pool would replace it with a
  // position near 50.
  smallAsteroidX[0] = mediumAsteroidX[0] = -1.0f;
  SpawnSmallAsteroid(50.0f, 50.0f);
  SpawnMediumAsteroid(50.0f, 50.0f);
  SpawnLaunchedShot(10, 10);
  SpawnPowerUp(10, 10, 1, 1, 0);
  AddMessageAt("dropped", 10, 10);
  EXPECT_EQ(launchedInPlay, 0);
  EXPECT_EQ(CountLiveMessages("dropped"), 0);
  EXPECT_EQ(smallAsteroidX[0], -1.0f);
  // Spawning is limited to the first enemySlotCount slots. With all ten taken, the existing kinds
  // must stay at 1 and slot 10, just past the limit, must stay empty.
  enemySlotCount = 10;
  std::fill(enemyAlive, enemyAlive + 10, 1);
  for (int i = 0; i < 10; ++i) enemyKind[i] = 1;
  SpawnEnemyAtEdge(sx, sy, 7);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(enemyKind[i], 1);
  EXPECT_EQ(enemyAlive[10], 0);
}

TEST_F(CombatTest, EdgeEnemyEntersOutsideTheScreenAndFacesTheShip) {
  difficulty = 3;
  // The entry point varies from spawn to spawn, so the test repeats it and accepts any position
  // beyond one of the four screen edges.
  for (int n = 0; n < 40; ++n) {
    ClearPlayfield();
    SpawnEnemyAtEdge(sx, sy, 13);
    // std::find returns the end of the range when no enemy is alive, which makes the index 100 and
    // trips the assertion before the arrays are read.
    int i = static_cast<int>(std::find(enemyAlive, enemyAlive + 100, 1) - enemyAlive);
    ASSERT_LT(i, 100);
    EXPECT_EQ(enemyKind[i], 13);
    EXPECT_EQ(enemyHitPoints[i], 30);  // not multiplied by the difficulty
    bool outside = enemyX[i] < 0.0f || enemyX[i] > 640.0f || enemyY[i] < 0.0f || enemyY[i] > 480.0f;
    EXPECT_TRUE(outside) << enemyX[i] << "," << enemyY[i];
    EXPECT_EQ(enemyHitFlash[i], -1);
    EXPECT_EQ(enemyTwinBossRingTimer[i], -501);
    EXPECT_LE(enemyCirclerTimer[i], -1);
  }
}

TEST_F(CombatTest, EdgeSpawnHitPointsFollowTheDifficulty) {
  struct Case {
    int kind, hp;
  } cases[] = {{6, 6}, {8, 60}, {9, 120}, {22, 500}, {21, 2}, {4, 1000}};
  difficulty = 2;
  for (const Case& c : cases) {
    ClearPlayfield();
    SpawnEnemyAtEdge(sx, sy, c.kind);
    int i = static_cast<int>(std::find(enemyAlive, enemyAlive + 100, 1) - enemyAlive);
    ASSERT_LT(i, 100);
    EXPECT_EQ(enemyHitPoints[i], c.hp) << "kind " << c.kind;
  }
}

TEST_F(CombatTest, ScoreSaturatesInsteadOfOverflowing) {
  score = 2147483000;
  multiplier = 10;
  difficulty = 3;
  PlaceEnemy(0, 1, 1);
  PlaceCentreShot(0, 100.0f, 100.0f);
  // The kill is worth 5000 x 10 x 3 = 150000, but only 647 points remain below the largest 32-bit
  // int. The score must stop at that limit instead of wrapping to a negative value.
  Hit(0, 5000);
  EXPECT_EQ(score, 2147483647);
}


// The drop of every kind with a chance roll, checked draw by draw: the same
// seed is replayed to learn the chance c, the type roll r and the velocity
// the drop must use, so a wrong bound shows as a wrong type or a missing or
// extra orb.
struct DropRule {
  // An orb drops when c > bound. A type roll r below b2 gives type 0, from b2 to b1 - 1 type 2,
  // from b1 to 29 type 1, and 30 gives type 3. For kind 3 with b1 = 22 and b2 = 15, r = 14 gives
  // type 0, r = 15 type 2 and r = 22 type 1.
  int kind, wave, bound, b1, b2;
  // When false, r = 30 still drops an orb, but it keeps the type of the previous roll.
  bool invincibilityAllowed;
};

TEST_F(CombatTest, ChanceDropsFollowTheirBoundsDrawByDraw) {
  // Kinds 10 and 14 have two rows because their rule looks at the wave: kind 10 loses type 3 on
  // wave 55, and kind 14 is tried on wave 21, right after wave 20, where its drop is fixed.
  const DropRule rules[] = {
      {1, 3, 48, 25, 22, true},   {2, 3, 45, 22, 20, true},  {6, 3, 45, 22, 20, true},  {7, 3, 45, 22, 20, true},
      {15, 3, 45, 22, 20, true},  {16, 3, 45, 22, 20, true}, {17, 3, 45, 22, 20, true}, {19, 3, 45, 22, 20, true},
      {3, 3, 45, 22, 15, true},   {5, 3, 45, 22, 15, true},  {8, 3, 45, 22, 15, true},  {10, 3, 45, 22, 20, true},
      {10, 55, 45, 22, 20, false}, {14, 3, 45, 22, 20, true}, {14, 21, 45, 22, 20, true},
  };
  for (const DropRule& rule : rules) {
    // The fractions show that positions are cut to whole pixels and not rounded: 123.7 becomes
    // 123.
    PlaceEnemy(0, rule.kind, 1, 123.7f, 45.2f);
    waveNumber = rule.wave;
    powerUpTypeRoll = 2;
    // Mirrors powerUpTypeRoll and carries over from seed to seed like the global. Both must start
    // at the same value, since a refused type 3 falls back on whatever was rolled before.
    int expectedRoll = 2;
    int seen[4] = {0, 0, 0, 0}, misses = 0;
    for (int n = 1; n <= 4000; ++n) {
      // Seeds spread over the generator's range: neighbouring small seeds
      // would all start with small first draws.
      const int seed = static_cast<int>((static_cast<unsigned>(n) * 2654435761u) & 0x7fffffffu);
      seed_random(seed);
      int c = rand_int_range(0, 50);
      int type = -1, dx = 0, dy = 0;
      if (c > rule.bound) {
        int r = rand_int_range(0, 30);
        if (r == 30) {
          if (rule.invincibilityAllowed) expectedRoll = 3;
        } else if (r >= rule.b1) {
          expectedRoll = 1;
        } else if (r >= rule.b2) {
          expectedRoll = 2;
        } else {
          expectedRoll = 0;
        }
        type = expectedRoll;
        // The draws must come in the order the game makes them: chance, type, x velocity, y
        // velocity. One draw more or fewer on either side shifts all that follow.
        dx = rand_int_range(-3, 3);
        dy = rand_int_range(-3, 3);
      }
      std::fill(std::begin(powerUpAlive), std::end(powerUpAlive), 0);
      // Seeding again rewinds the generator, so the game receives the same numbers the prediction
      // above has just consumed.
      seed_random(seed);
      DropPowerUpForKind(sx, sy, 0);
      int live = static_cast<int>(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1));
      if (type < 0) {
        ASSERT_EQ(live, 0) << "kind " << rule.kind << " seed " << seed;
        ++misses;
        continue;
      }
      ASSERT_EQ(live, 1) << "kind " << rule.kind << " seed " << seed;
      int j = static_cast<int>(std::find(std::begin(powerUpAlive), std::end(powerUpAlive), 1) -
                               std::begin(powerUpAlive));
      ASSERT_EQ(powerUpType[j], type) << "kind " << rule.kind << " seed " << seed;
      EXPECT_EQ(powerUpTypeRoll, expectedRoll);
      EXPECT_EQ(powerUpX[j], 123);
      EXPECT_EQ(powerUpY[j], 45);
      EXPECT_EQ(powerUpVX[j], dx);
      EXPECT_EQ(powerUpVY[j], dy);
      EXPECT_EQ(powerUpAge[j], 0);
      ++seen[type];
    }
    // Enough draws that every outcome the rule allows came up.
    EXPECT_GT(misses, 0) << rule.kind;
    for (int t = 0; t < 3; ++t) EXPECT_GT(seen[t], 0) << "kind " << rule.kind << " type " << t;
    if (rule.invincibilityAllowed) {
      // Type 3 is the rarest outcome. For kind 1 it needs c above 48 and r = 30, about 4000 x 2/51
      // x 1/31 = 5 times in the run. The seeds are fixed, so the result repeats exactly on every
      // run.
      EXPECT_GT(seen[3], 0) << rule.kind;
    } else {
      EXPECT_EQ(seen[3], 0) << rule.kind;
    }
  }
}

TEST_F(CombatTest, SpreaderAlwaysGivesALifeOnItsTwoWaves) {
  for (int wave : {20, 46}) {
    waveNumber = wave;
    // Starts at 1 because the fixed drop is type 2; a drop that wrote its type into the roll would
    // then be noticed.
    powerUpTypeRoll = 1;
    for (int n = 0; n < 30; ++n) {
      std::fill(std::begin(powerUpAlive), std::end(powerUpAlive), 0);
      PlaceEnemy(0, 14, 1);
      DropPowerUpForKind(sx, sy, 0);
      ASSERT_EQ(std::count(std::begin(powerUpAlive), std::end(powerUpAlive), 1), 1) << wave;
      int j = static_cast<int>(std::find(std::begin(powerUpAlive), std::end(powerUpAlive), 1) -
                               std::begin(powerUpAlive));
      EXPECT_EQ(powerUpType[j], 2);
    }
    EXPECT_EQ(powerUpTypeRoll, 1);  // a fixed drop leaves the roll alone
  }
}

// Kill and hit scores with every multiplier step and difficulty.
TEST_F(CombatTest, KillAndHitScoresScaleWithMultiplierAndDifficulty) {
  const struct {
    int multiplier, difficulty, points;
  } cases[] = {{1, 1, 50}, {2, 2, 100}, {4, 3, 300}, {10, 2, 1000}, {10, 3, 7}};
  for (const auto& c : cases) {
    ClearPlayfield();
    multiplier = c.multiplier;
    difficulty = c.difficulty;
    score = 1000;
    survivalKills = 0;
    survivalMode = 0;
    // Two hit points make the first shot a plain hit and the second the kill. For the last row the
    // score goes 1000, then 1000 + 10 x 3 = 1030, then 1030 + 7 x 10 x 3 = 1240. The killing shot
    // does not earn the plain hit score as well.
    PlaceEnemy(0, 3, 2);
    PlaceCentreShot(1, 100.0f, 100.0f);
    Hit(0, c.points);
    EXPECT_EQ(score, 1000 + c.multiplier * c.difficulty) << c.multiplier << " " << c.difficulty;
    EXPECT_EQ(CountLiveMessages(std::to_string(c.multiplier)), 1);
    PlaceCentreShot(2, 100.0f, 100.0f);
    Hit(0, c.points);
    int gained = c.points * c.multiplier * c.difficulty;
    EXPECT_EQ(score, 1000 + c.multiplier * c.difficulty + gained) << c.multiplier << " " << c.difficulty;
    EXPECT_EQ(CountLiveMessages("+" + std::to_string(gained)), 1);
    EXPECT_EQ(survivalKills, c.multiplier);  // every mode counts kills by the multiplier
  }
}

}  // namespace
