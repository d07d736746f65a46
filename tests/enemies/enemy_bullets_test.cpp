/*
 * Checks when enemies fire, how their volleys are laid out, and how the bullets fly, look and
 * hurt. Each enemy slot has one row in the bullet arrays. A test places an enemy, brings its
 * kind's timer to the firing interval and calls FireEnemyBullets, which fills the row;
 * UpdateEnemyBullets then moves and draws it, and UpdateEnemies drives both. The intervals, timers
 * and the ship's position are globals, so the tests set them again after ResetEnemyWorld. Further
 * cases cover full rows and rows whose live counts are out of step with the flags.
 */
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "enemies/enemy_bullets.h"
#include "enemies/enemy_dispatcher.h"
#include "enemies/enemy_kind_table.h"
#include "enemies/homing_kinds.h"
#include "enemy_fixture.h"
#include "platform/headless/headless.h"
#include "startup/draw_helpers.h"

namespace {

// Sorted, so that no test depends on which slots a volley happened to take.
std::vector<float> BulletAngles(int i) {
  std::vector<float> angles;
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (enemyBulletAlive[i][j]) angles.push_back(enemyBulletAngle[i][j]);
  }
  std::sort(angles.begin(), angles.end());
  return angles;
}

std::vector<float> Sorted(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Compares the two lists as sets with repeats, so three bullets on one path must appear three
// times. Angles are not brought into one turn: -45 and 315 count as different. A wrong count ends
// this helper but not the test that called it.
void ExpectAngles(int i, std::vector<float> expected) {
  std::vector<float> got = BulletAngles(i);
  expected = Sorted(expected);
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-3) << k;
}

void SetAllIntervals(int v) {
  fireIntervalKind3 = fireIntervalKind5 = fireIntervalKind7 = fireIntervalKind8 = fireIntervalKind9 = v;
  fireIntervalKind11 = fireIntervalKind14 = fireIntervalKind15 = fireIntervalKind16 = v;
  fireIntervalKind17 = fireIntervalKind18 = fireIntervalKind19 = v;
  // The boss intervals stay at 50 whatever v is; tests that need another value set it afterwards.
  ringIntervalKind22 = burstIntervalKind22 = ringIntervalKind23 = fanIntervalKind23 = 50;
}

// Starts with an interval of 30 for the common kinds, so a timer of 30 means due, and with the
// ship up and to the right of an enemy at (300, 300).
class FirePatterns : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    SetAllIntervals(30);
    playerX = 400;
    playerY = 200;
  }
};

// The ship is 100 right of and 100 above the enemy. Since y grows downward, that is -45 degrees.
TEST_F(FirePatterns, AimedShotsLeaveTowardTheShip) {
  for (int kind : {HeavyGunner, Gunner, RingGunner}) {
    ResetEnemyWorld();
    SetAllIntervals(30);
    playerX = 400;
    playerY = 200;
    PlaceEnemy(0, kind, 300, 300);
    enemyAngle[0] = 17;  // the stored heading is not used for the aim
    if (kind == HeavyGunner) enemyHeavyGunnerTimer[0] = 30;
    if (kind == Gunner) enemyGunnerTimer[0] = 30;
    if (kind == RingGunner) enemyRingGunnerTimer[0] = 30;
    FireEnemyBullets(1.0f, 1.0f, 0);
    ExpectAngles(0, {AngleBetween(300, 300, 400, 200)});
    EXPECT_FLOAT_EQ(AngleBetween(300, 300, 400, 200), -45.0f);
  }
}

TEST_F(FirePatterns, ThreeWayFanPutsThreeBulletsOnOnePath) {
  PlaceEnemy(0, ThreeWay, 300, 300);
  enemyAngle[0] = 10;
  enemyThreeWayTimer[0] = 30;
  FireEnemyBullets(1.0f, 1.0f, 0);
  // Heading 10 gives 10, 10 - 45 = -35, and 10 + 45 = 55 three times.
  ExpectAngles(0, {10, -35, 55, 55, 55});
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (enemyBulletAlive[0][j]) {
      EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 20);
    }
  }
  EXPECT_EQ(enemyThreeWayTimer[0], 0);
}

// Mode 1 sends one bullet along the heading; mode 2 sends the same fan as the ThreeWay kind.
TEST_F(FirePatterns, CrawlerSingleShotOrFanByMode) {
  PlaceEnemy(0, Crawler, 15, 300);
  enemyAngle[0] = 0;
  enemyCrawlerTimer[0] = 30;
  FireEnemyBullets(1.0f, 1.0f, 0);
  ExpectAngles(0, {0});
  ResetEnemyWorld();
  SetAllIntervals(30);
  crawlerShotMode = 2;
  PlaceEnemy(0, Crawler, 15, 300);
  enemyAngle[0] = 0;
  enemyCrawlerTimer[0] = 30;
  FireEnemyBullets(1.0f, 1.0f, 0);
  ExpectAngles(0, {0, -45, 45, 45, 45});
}

// The comparison is strict here: at 30 nothing leaves, at 31 the fan does. Its bullets lie 15
// degrees apart around the heading, from 70 to 130 for a heading of 100.
TEST_F(FirePatterns, SpreaderFiresAFanOfFiveOneFrameLate) {
  PlaceEnemy(0, Spreader, 300, 300);
  enemyAngle[0] = 100;
  enemySpreaderTimer[0] = 30;  // strictly above the interval is due
  FireEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_EQ(LiveBullets(0), 0);
  enemySpreaderTimer[0] = 31;
  FireEnemyBullets(1.0f, 1.0f, 0);
  ExpectAngles(0, {100, 85, 70, 115, 130});
}

// Rocket angles are fixed at quarter turns, while the spinner adds its spin angle to the same
// four, so 33 gives 33, 123, 213 and 303.
TEST_F(FirePatterns, FourWayRocketsAndSpinnerShotsTurnWithTheSpin) {
  PlaceEnemy(0, FourWay, 300, 300);
  enemyFourWayTimer[0] = 30;
  PlaceEnemy(1, Spinner, 100, 100);
  enemySpinAngle[1] = 33;
  enemySpinnerTimer[1] = 30;
  FireEnemyBullets(1.0f, 1.0f, 0);
  FireEnemyBullets(1.0f, 1.0f, 1);
  ExpectAngles(0, {0, 90, 180, 270});
  ExpectAngles(1, {33, 123, 213, 303});
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (enemyBulletAlive[0][j]) {
      EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 40);
    }
  }
}

// The directions are random, so just their range is checked. The start distance follows the scale
// here: 20 x 1.6 = 32.
TEST_F(FirePatterns, ElectrodeBurstOfTwentyOneBolts) {
  PlaceEnemy(0, Electrode, 300, 300);
  enemyElectrodeTimer[0] = 30;
  FireEnemyBullets(1.6f, 1.6f, 0);
  EXPECT_EQ(LiveBullets(0), 21);
  EXPECT_EQ(enemyElectrodeTimer[0], 0);
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (!enemyBulletAlive[0][j]) continue;
    EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 32);
    EXPECT_GE(enemyBulletAngle[0][j], 0);
    EXPECT_LE(enemyBulletAngle[0][j], 359);
  }
}

TEST_F(FirePatterns, StraferFiresFromItsDrawnPoint) {
  PlaceEnemy(0, Strafer, 300, 100);
  enemyAuxX[0] = 310;
  enemyAuxY[0] = 95;
  enemyAngle[0] = 90;
  enemyStraferTimer[0] = 30;
  FireEnemyBullets(1.0f, 1.0f, 0);
  ASSERT_EQ(LiveBullets(0), 1);
  // The search has no bound of its own and ends because the check above found a live bullet.
  int j = 0;
  while (!enemyBulletAlive[0][j]) ++j;
  EXPECT_FLOAT_EQ(enemyBulletOriginX[0][j], 310);
  EXPECT_FLOAT_EQ(enemyBulletOriginY[0][j], 95);
  EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 0);
  EXPECT_FLOAT_EQ(enemyBulletAccel[0][j], 0);
  // Its bullets only accelerate: 0.03, then 0.06 more per frame.
  UpdateEnemyBullets(1.0f, 1.0f, 0);
  // After two frames the distance is 0.03 + 0.06 = 0.09. The heading of 90 points down, so the
  // whole of it goes to y.
  UpdateEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_NEAR(enemyBulletDistance[0][j], 0.09f, 1e-5);
  EXPECT_NEAR(enemyBulletY[0][j], 95.09f, 1e-4);
}

// Each half of the test makes one timer due and holds the other far below zero, so that a single
// pattern fires. The fan is aimed at the ship, with one bullet 30 degrees to either side.
TEST_F(FirePatterns, BigBossFanAndSpiralRing) {
  PlaceEnemy(0, BigBoss, 320, 100);
  enemyAuxX[0] = 320;
  enemyAuxY[0] = 100;
  playerX = 320;
  playerY = 400;  // straight below: -270
  enemyBigBossFanTimer[0] = 51;
  enemyBigBossRingTimer[0] = -500;
  FireEnemyBullets(1.0f, 1.0f, 0);
  ExpectAngles(0, {-270, -240, -300});
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (enemyBulletAlive[0][j]) {
      EXPECT_EQ(enemyBulletType[0][j], 2);
    }
  }
  ResetEnemyWorld();
  SetAllIntervals(30);
  PlaceEnemy(0, BigBoss, 320, 100);
  enemyBigBossFanTimer[0] = -400;
  enemyBigBossRingTimer[0] = 60;
  FireEnemyBullets(1.0f, 1.0f, 0);
  std::vector<float> ring;
  // 19 bullets from 0 to 360 in steps of 20, so the first and the last share one path.
  for (int k = 0; k <= 18; ++k) ring.push_back(20.0f * k);
  ExpectAngles(0, ring);
  int j = 0;
  while (!enemyBulletAlive[0][j]) ++j;
  float a = enemyBulletAngle[0][j];
  UpdateEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyBulletAngle[0][j], a + 0.5f);  // the ring spirals
}

// Both timers start one short of the interval, and each kind's own update moves them on. A kind
// keeps firing for several frames once it is due, which is what the two totals measure.
TEST_F(FirePatterns, RingGunnerFiresSevenFramesTripleRingTwo) {
  PlaceEnemy(0, RingGunner, 300, 300);
  PlaceEnemy(1, TripleRing, 100, 100);
  enemySpeed[0] = enemySpeed[1] = 0;
  enemyRingGunnerTimer[0] = 29;
  enemyTripleRingTimer[1] = 29;
  int ringVolleys = 0, tripleVolleys = 0;
  for (int f = 0; f < 20; ++f) {
    // Counted before UpdateEnemyBullets runs, so a bullet freed in flight cannot hide a volley.
    int before0 = LiveBullets(0), before1 = LiveBullets(1);
    UpdateRingGunner(1.0f, 1.0f, 0);
    UpdateTripleRing(1.0f, 1.0f, 1);
    FireEnemyBullets(1.0f, 1.0f, 0);
    FireEnemyBullets(1.0f, 1.0f, 1);
    ringVolleys += LiveBullets(0) > before0;
    tripleVolleys += LiveBullets(1) > before1;
    UpdateEnemyBullets(1.0f, 1.0f, 0);
    UpdateEnemyBullets(1.0f, 1.0f, 1);
  }
  EXPECT_EQ(ringVolleys, 7);
  EXPECT_EQ(tripleVolleys, 2);
}

// The timer is already due on both frames; frame 150 still holds fire and frame 151 lets it
// through.
TEST_F(EnemyTest, NothingFiresBeforeWaveFrame151) {
  SetAllIntervals(1);
  PlaceEnemy(0, Gunner, 100, 100);
  enemySpeed[0] = 0;
  enemyGunnerTimer[0] = 5;
  waveFrames = 150;
  UpdateEnemies(1.0f, 1.0f);
  EXPECT_EQ(LiveBullets(0), 0);
  waveFrames = 151;
  UpdateEnemies(1.0f, 1.0f);
  EXPECT_EQ(LiveBullets(0), 1);
}

// A bullet lives in the row of its enemy's slot, and that row must go on moving after the slot is
// dead. The ship is level with the enemy, so the shot flies along x: five frames of 3 pixels add
// 15.
TEST_F(EnemyTest, BulletsOutliveTheirEnemy) {
  SetAllIntervals(1);
  PlaceEnemy(0, Gunner, 100, 300);
  enemySpeed[0] = 0;
  enemyGunnerTimer[0] = 5;
  playerX = 600;
  playerY = 300;
  UpdateEnemies(1.0f, 1.0f);
  ASSERT_EQ(LiveBullets(0), 1);
  int j = 0;
  while (!enemyBulletAlive[0][j]) ++j;
  enemyAlive[0] = 0;  // shot dead
  float d = enemyBulletDistance[0][j];
  for (int f = 0; f < 5; ++f) UpdateEnemies(1.0f, 1.0f);
  EXPECT_EQ(enemyBulletAlive[0][j], 1);
  EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], d + 15);
  EXPECT_NEAR(enemyBulletX[0][j], 100 + d + 15, 1e-3);
  EXPECT_EQ(enemyCount, 0);
}

// Clearing the wave empties the bullet rows of living and dead enemies alike and removes even the
// Invincible, and none of it adds to the score.
TEST_F(EnemyTest, WaveClearPopsEveryRowAndZapsTheInvincible) {
  SetAllIntervals(1);
  PlaceEnemy(0, Gunner, 100, 300);
  PlaceEnemy(1, Invincible, 500, 100);
  PlaceEnemy(2, Gunner, 300, 400);
  enemySpeed[0] = enemySpeed[1] = enemySpeed[2] = 0;
  enemyGunnerTimer[0] = enemyGunnerTimer[2] = 5;
  UpdateEnemies(1.0f, 1.0f);
  enemyAlive[2] = 0;  // its bullet flies on in a dead row
  ASSERT_EQ(LiveBullets(2), 1);
  score = 1234;
  waveCleared = 1;
  soundOn = 1;
  UpdateEnemies(1.0f, 1.0f);
  EXPECT_EQ(enemyAlive[1], 0);
  EXPECT_EQ(LiveBullets(0), 0);
  EXPECT_EQ(LiveBullets(2), 0);
  EXPECT_EQ(score, 1234);
  EXPECT_EQ(enemyCount, 2);  // both counted before their updates
}

TEST_F(EnemyTest, ElectrodeBoltsHurtNearAndVanishFar) {
  // Keeps the Electrode itself from firing, so the bolt placed by hand is the only bullet in the
  // row.
  SetAllIntervals(1000);
  PlaceEnemy(0, Electrode, 100, 100);
  enemySpeed[0] = 0;
  // Taking the slot through the game's function, instead of setting the flag, keeps the row's live
  // count in step.
  int j = TakeEnemyBulletSlot(0);
  enemyBulletOriginX[0][j] = 100;
  enemyBulletOriginY[0][j] = 100;
  enemyBulletAngle[0][j] = 0;
  enemyBulletDistance[0][j] = 94;
  playerInvincible = 0;
  playerX = 100 + 97;
  playerY = 100;
  UpdateEnemyBullets(1.0f, 1.0f, 0);  // drawn at 94, distance then 97: still hurts
  EXPECT_EQ(playerDied, 1);
  playerDied = 0;
  playerX = 100 + 103;
  enemyBulletDistance[0][j] = 100;  // drawn at 100, then 103: past the reach
  UpdateEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_EQ(playerDied, 0);
  enemyBulletDistance[0][j] = 147;  // 150 after its step
  UpdateEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyBulletAlive[0][j], 0);
}

// A volley must end when the row has no place left, and must neither search for ever nor overwrite
// a live bullet. The fan wants five places: first there are none, then two.
TEST_F(EnemyTest, FullBulletRowSkipsTheVolley) {
  SetAllIntervals(1);
  PlaceEnemy(0, ThreeWay, 300, 300);
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    enemyBulletAlive[0][j] = 1;
    enemyBulletDistance[0][j] = 0;
    enemyBulletOriginX[0][j] = 300;
    enemyBulletOriginY[0][j] = 300;
  }
  // The flags were set directly, so the row counts have to be brought up to date before firing.
  RecountEnemyBulletRows();
  enemyThreeWayTimer[0] = 5;
  FireEnemyBullets(1.0f, 1.0f, 0);  // must return
  EXPECT_EQ(LiveBullets(0), enemyBulletCapacity);
  EXPECT_EQ(TakeEnemyBulletSlot(0), -1);
  // Two free places: the volley fires two bullets and stops.
  enemyBulletAlive[0][7] = 0;
  enemyBulletAlive[0][499] = 0;
  enemyThreeWayTimer[0] = 5;
  FireEnemyBullets(1.0f, 1.0f, 0);
  EXPECT_EQ(LiveBullets(0), enemyBulletCapacity);
  EXPECT_EQ(enemyBulletAlive[0][7], 1);
  EXPECT_EQ(enemyBulletAlive[0][499], 1);
}

// Guards the shortcut that passes over rows thought to be empty. If a count were too low, live
// bullets in that row would stand still, and the distance check would catch it.
TEST_F(EnemyTest, RowSkippingMissesNoBullet) {
  // Bullets are fired, freed by the pass and freed from outside (as the
  // clearing operations do); every bullet alive must move every frame.
  SetAllIntervals(3);
  for (int i = 0; i < 40; ++i) {
    // Odd rows fire one aimed bullet and even rows four, so the rows fill at different rates.
    PlaceEnemy(i, i % 2 ? Gunner : FourWay, 50.0f + 13 * i, 50.0f + 9 * i);
    enemySpeed[i] = 0;
  }
  waveFrames = 200;
  enemyBulletSpeed = 0.5f;
  for (int f = 0; f < 200; ++f) {
    // Static because of their size, which would be a heavy load for the stack.
    static float before[40][enemyBulletCapacity];
    static int wasAlive[40][enemyBulletCapacity];
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < enemyBulletCapacity; ++j) {
        wasAlive[i][j] = enemyBulletAlive[i][j];
        before[i][j] = enemyBulletDistance[i][j];
      }
    }
    UpdateEnemies(1.0f, 1.0f);
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < enemyBulletCapacity; ++j) {
        // Bullets fired or freed during this update have no matching distance from before and are
        // left out.
        if (wasAlive[i][j] && enemyBulletAlive[i][j]) {
          ASSERT_FLOAT_EQ(enemyBulletDistance[i][j], before[i][j] + 0.5f) << "row " << i << " bullet " << j;
        }
      }
    }
    // Frees bullets behind the counts' back: each fifth one in each third row.
    if (f % 17 == 0) {
      for (int i = 0; i < 40; i += 3) {
        for (int j = 0; j < enemyBulletCapacity; j += 5) enemyBulletAlive[i][j] = 0;
      }
    }
  }
  // A count may be too high after such outside changes, which costs some searching, but it must
  // never be too low.
  for (int i = 0; i < 40; ++i) EXPECT_GE(EnemyBulletRowLiveCount(i), LiveBullets(i));
}

}  // namespace

namespace {

// Here the counts are too low on purpose. Taking a slot in a full row must still give up with -1,
// and popping must work from the flags and not from the count.
TEST_F(EnemyTest, RowFilledBehindTheCountsStillEndsTheSearchAndPops) {
  for (int j = 0; j < enemyBulletCapacity; ++j) enemyBulletAlive[3][j] = 1;  // no recount
  EXPECT_EQ(TakeEnemyBulletSlot(3), -1);
  for (int j = 0; j < enemyBulletCapacity; ++j) enemyBulletAlive[4][j] = j % 2;  // no recount
  PopEnemyBullets(4, 1.0f, 1.0f);
  EXPECT_EQ(LiveBullets(4), 0);
}

}  // namespace

namespace {

// One volley of each kind at scale 1.6: how many bullets, at which angles,
// from where and how far out they start.
enum class AngleBase { Heading, Absolute, Spin, AtShip };

// One row of the table below. The expected angles are the base angle plus each offset, and an
// empty list means that the kind fires nothing.
struct VolleyCase {
  const char* name;
  int kind;
  // Set for each kind, but it matters to the Crawler alone.
  int crawlerMode;
  AngleBase base;
  std::vector<float> offsets;
  // Compared as it stands at scale 1.6, so these start distances are not scaled.
  float distance;
  // Whether the bullets start from the aux point or from the enemy's own position.
  bool fromAux;
};

// Lets the test framework show the case by name where it prints the parameter.
void PrintTo(const VolleyCase& c, std::ostream* os) { *os << c.name; }

class Volleys : public EnemyTest, public ::testing::WithParamInterface<VolleyCase> {};

// The enemy's position, aux point, heading and spin angle are all different, so taking the wrong
// one changes the result. With heading 10, for example, the ThreeWay offsets must give 10, -35 and
// three times 55.
TEST_P(Volleys, CountAnglesOriginAndStartDistance) {
  const VolleyCase& c = GetParam();
  const float s = 1.6f;
  SetAllIntervals(30);
  crawlerShotMode = c.crawlerMode;
  playerX = 500;
  playerY = 100;
  PlaceEnemy(0, c.kind, 300, 300);
  enemyAuxX[0] = 312;
  enemyAuxY[0] = 290;
  enemyAngle[0] = 10;
  enemySpinAngle[0] = 33;
  // Due: the Spreader only strictly past its interval, the others at it.
  const KindTimerRef timer = KindInfo(c.kind).timer;
  // The timer comes from the kind table, so each kind listed in the cases needs one there.
  ASSERT_NE(timer, nullptr);
  timer(0) = c.kind == Spreader ? 31 : 30;
  FireEnemyBullets(s, s, 0);

  const float ox = c.fromAux ? 312.0f : 300.0f;
  const float oy = c.fromAux ? 290.0f : 300.0f;
  float base = 0;
  if (c.base == AngleBase::Heading) base = 10;
  if (c.base == AngleBase::Spin) base = 33;
  // The aim is worked out from the same point that the bullets start from.
  if (c.base == AngleBase::AtShip) base = AngleBetween(ox, oy, 500, 100);
  std::vector<float> expected;
  for (float o : c.offsets) expected.push_back(base + o);
  ExpectAngles(0, expected);
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (!enemyBulletAlive[0][j]) continue;
    EXPECT_FLOAT_EQ(enemyBulletOriginX[0][j], ox);
    EXPECT_FLOAT_EQ(enemyBulletOriginY[0][j], oy);
    EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], c.distance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Volleys,
    ::testing::Values(
        VolleyCase{"HeavyGunner", HeavyGunner, 1, AngleBase::AtShip, {0}, 0, false},
        VolleyCase{"Gunner", Gunner, 1, AngleBase::AtShip, {0}, 0, false},
        // The Circler is drawn at its aux point but aims from its orbit point.
        VolleyCase{"Circler", Circler, 1, AngleBase::AtShip, {0}, 0, false},
        VolleyCase{"RingGunner", RingGunner, 1, AngleBase::AtShip, {0}, 0, false},
        VolleyCase{"CrawlerSingle", Crawler, 1, AngleBase::Heading, {0}, 0, false},
        VolleyCase{"CrawlerFan", Crawler, 2, AngleBase::Heading, {0, -45, 45, 45, 45}, 20, false},
        VolleyCase{"ThreeWay", ThreeWay, 1, AngleBase::Heading, {0, -45, 45, 45, 45}, 20, false},
        VolleyCase{"TripleRing", TripleRing, 1, AngleBase::Heading, {0, -45, 45, 45, 45}, 20, false},
        VolleyCase{"Spreader", Spreader, 1, AngleBase::Heading, {0, -15, -30, 15, 30}, 20, false},
        VolleyCase{"FourWay", FourWay, 1, AngleBase::Absolute, {0, 90, 180, 270}, 40, false},
        VolleyCase{"Spinner", Spinner, 1, AngleBase::Spin, {0, 90, 180, 270}, 40, false},
        VolleyCase{"Strafer", Strafer, 1, AngleBase::Heading, {0}, 0, true},
        // The Launcher's timer drives its launches, never a volley.
        VolleyCase{"Launcher", Launcher, 1, AngleBase::Heading, {}, 0, false},
        VolleyCase{"DriftGenerator", DriftGenerator, 1, AngleBase::Heading, {}, 0, false}),
    [](const ::testing::TestParamInfo<VolleyCase>& info) { return std::string(info.param.name); });

// HeavyGunner's timer is the only one that reaches the interval of 30. Its volley sets the nine
// common timers of the slot back to 0, even those of other kinds, while the last three keep their
// 12.
TEST_F(EnemyTest, AVolleyRestartsTheCommonTimersButNotTheRingTimers) {
  SetAllIntervals(30);
  PlaceEnemy(0, HeavyGunner, 300, 300);
  int* restarted[] = {enemyHeavyGunnerTimer, enemyCrawlerTimer, enemyGunnerTimer,  enemyFourWayTimer,
                      enemySpinnerTimer,     enemyThreeWayTimer, enemySpreaderTimer, enemyCirclerTimer,
                      enemyStraferTimer};
  for (int* t : restarted) t[0] = 12;
  enemyHeavyGunnerTimer[0] = 30;
  enemyRingGunnerTimer[0] = 12;
  enemyTripleRingTimer[0] = 12;
  enemyLauncherTimer[0] = 12;
  FireEnemyBullets(1.0f, 1.0f, 0);
  for (int* t : restarted) EXPECT_EQ(t[0], 0);
  EXPECT_EQ(enemyRingGunnerTimer[0], 12);
  EXPECT_EQ(enemyTripleRingTimer[0], 12);
  EXPECT_EQ(enemyLauncherTimer[0], 12);
}

// Takes the two patterns one at a time, both leaving from the aux point, here (500, 120). The
// world is reset between them so that the ring's bullets are not counted with the burst.
TEST_F(EnemyTest, TwinBossRingFromItsBodyAndBurstOnNegativeMultiplesOfSix) {
  ringIntervalKind22 = 10;
  burstIntervalKind22 = 10;
  PlaceEnemy(0, TwinBoss, 320, 100);
  enemyAuxX[0] = 500;
  enemyAuxY[0] = 120;
  enemyTwinBossRingTimer[0] = 100;  // past its interval and a multiple of 50
  enemyTwinBossBurstTimer[0] = -400;
  FireEnemyBullets(1.6f, 1.6f, 0);
  std::vector<float> ring;
  for (int k = 0; k <= 18; ++k) ring.push_back(20.0f * k);
  ExpectAngles(0, ring);
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (!enemyBulletAlive[0][j]) continue;
    EXPECT_FLOAT_EQ(enemyBulletOriginX[0][j], 500);
    EXPECT_FLOAT_EQ(enemyBulletOriginY[0][j], 120);
    EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 32);  // 20, scaled
    EXPECT_EQ(enemyBulletVariant[0][j], 1);
  }

  ResetEnemyWorld();
  ringIntervalKind22 = 10;
  burstIntervalKind22 = 10;
  PlaceEnemy(0, TwinBoss, 320, 100);
  enemyAuxX[0] = 500;
  enemyAuxY[0] = 120;
  enemyTwinBossRingTimer[0] = -12;
  enemyTwinBossBurstTimer[0] = 40;
  FireEnemyBullets(1.6f, 1.6f, 0);
  ASSERT_EQ(LiveBullets(0), 1);
  int j = 0;
  while (!enemyBulletAlive[0][j]) ++j;
  EXPECT_FLOAT_EQ(enemyBulletAngle[0][j], 90);
  EXPECT_FLOAT_EQ(enemyBulletDistance[0][j], 0);
  EXPECT_FLOAT_EQ(enemyBulletOriginX[0][j], 500);
  EXPECT_EQ(enemyBulletVariant[0][j], 2);
  // -12 is a multiple of 6 and gave one bullet straight down; -13 is not, so the count stays at 1.
  enemyTwinBossRingTimer[0] = -13;
  FireEnemyBullets(1.6f, 1.6f, 0);
  EXPECT_EQ(LiveBullets(0), 1);

  // Reaching the ring interval throws the burst timer back.
  enemyTwinBossRingTimer[0] = 10;
  // A ring timer of 10 reaches the interval but is no multiple of 50, so no ring leaves. What
  // changes is the burst timer, which goes from 40 to -500.
  enemyTwinBossBurstTimer[0] = 40;
  FireEnemyBullets(1.6f, 1.6f, 0);
  EXPECT_EQ(enemyTwinBossBurstTimer[0], -500);
  EXPECT_EQ(LiveBullets(0), 1);
}

}  // namespace

namespace {

// How a bullet looks and how large its hurt square is, decided by the kind
// in its row (and, for the bosses, by the bullet's own type), at the scale
// pair (1.6, 1.2).
struct LookCase {
  // Also names the test case, both in the instantiated suite and in printed parameters.
  const char* name;
  int kind;
  // The two fields that tell a boss's bullets apart: TwinBoss rows are decided by variant, BigBoss
  // rows by type.
  int variant, type;
  int animFrame;  // the shared bolt counter before the pass adds 1
  // A pointer to the image global, so the handle is read when the test runs and not when the table
  // is built.
  int* image;
  float scale;
  float rotationOffset;
  int blend;
  float alpha;
  int blue;
  // May differ from the picture that is drawn: the blob shots show blob4Image or ringShotImage but
  // take their size from blobImage.
  int* sizeImage;  // its height sizes the square
  float sizeFactor;
  // Zero unless a case needs flight distance, as the fading bolts do.
  float distance = 0;
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class BulletLooks : public EnemyTest, public ::testing::WithParamInterface<LookCase> {
 protected:
  // One bullet heading straight down, standing at (x, 240).
  int Bullet(const LookCase& c, float x, float distance) {
    // The reset comes first, because it would wipe the values set after it.
    ResetEnemyWorld();
    // A bullet speed of zero keeps the bullet where it is put through the update, which would
    // otherwise move it.
    enemyBulletSpeed = 0;
    zapBoltAnimFrame = c.animFrame;
    PlaceEnemy(0, c.kind, 100, 100);
    int j = TakeEnemyBulletSlot(0);
    enemyBulletOriginX[0][j] = x;
    // With an angle of 90 the distance is added to y, so starting that much higher puts the bullet
    // at 240 for any distance.
    enemyBulletOriginY[0][j] = 240 - distance;
    enemyBulletDistance[0][j] = distance;
    enemyBulletAngle[0][j] = 90;
    enemyBulletVariant[0][j] = c.variant;
    enemyBulletType[0][j] = c.type;
    return j;
  }
};

// First compares the draw call of a bullet, then tests the edge of its hurt square from both
// sides.
TEST_P(BulletLooks, PictureAndHurtSquare) {
  const LookCase& c = GetParam();
  // Unequal scales show a swapped axis.
  const float sx = 1.6f, sy = 1.2f;
  const float distance = c.distance;
  Bullet(c, 200, distance);
  UpdateEnemyBullets(sx, sy, 0);
  const headless::DrawCall* drawn = nullptr;
  for (const auto& call : headless::current_frame()) {
    // Takes the first picture drawn; the pass updates just the bullets of row 0, and that row
    // holds one.
    if (call.op == headless::Op::Image && !drawn) drawn = &call;
  }
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->image, *c.image);
  EXPECT_FLOAT_EQ(drawn->scaleX, c.scale * sx);
  EXPECT_FLOAT_EQ(drawn->scaleY, c.scale * sy);
  // The boss ring adds 0.5 degrees on each update, and the draw already includes it.
  const float angle = c.kind == BigBoss && c.type == 1 ? 90.5f : 90.0f;  // the boss ring turns
  EXPECT_FLOAT_EQ(drawn->rotation, angle + c.rotationOffset);
  EXPECT_EQ(drawn->blend, c.blend);
  EXPECT_NEAR(drawn->alpha, c.alpha, 1e-5);
  EXPECT_EQ(drawn->r, 255);
  EXPECT_EQ(drawn->g, 255);
  EXPECT_EQ(drawn->b, c.blue);

  // The square ends at the bullet: it reaches the ship's box (right edge 328
  // with the ship at 320) only while x - q stays below 329.
  const float q = image_height(*c.sizeImage) * c.sizeFactor * sx / 4;
  // The two offsets lie just inside and just outside the limit: x - q is 328.95 for the first,
  // which hits, and 329.05 for the second, which misses. q is built from the picture's height but
  // uses the horizontal scale.
  for (float past : {0.95f, 1.05f}) {
    // Builds the world anew for each side, so the hit from the first pass is not carried into the
    // second.
    Bullet(c, 328 + q + past, distance);
    playerX = 320;
    playerY = 240;
    playerInvincible = 0;
    UpdateEnemyBullets(sx, sy, 0);
    EXPECT_EQ(playerDied, past < 1 ? 1 : 0) << "q " << q << ", bullet at 328 + q + " << past;
  }
}

// Bolt alphas worked through: at distance 130 the first picture has (200 - 130) / 100 = 0.7, and
// at distance 100 the second has (120 - 100) / 100 = 0.2. A shared counter of 15 before the pass
// selects the second picture; the square is sized by zapImage for both.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BulletLooks,
    ::testing::Values(
        LookCase{"FourWayRocket", FourWay, 0, 0, 0, &rocketImage, 1, 90, 3, 0.9f, 255, &rocketImage, 1},
        // The bolts fade with their distance: (200 - d) / 100, (120 - d) / 100.
        LookCase{"ElectrodeBolt", Electrode, 0, 0, 0, &zapImage, 1, 0, 4, 0.7f, 255, &zapImage, 1, 130},
        LookCase{"ElectrodeSecondPicture", Electrode, 0, 0, 15, &zap2Image, 1, 0, 4, 0.2f, 255, &zapImage, 1, 100},
        LookCase{"CirclerBlob", Circler, 0, 0, 0, &blob4Image, 0.3f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"StraferBlob", Strafer, 0, 0, 0, &blob4Image, 0.3f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"TwinBossBurstBlob", TwinBoss, 2, 0, 0, &blob4Image, 0.3f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"TwinBossRing", TwinBoss, 1, 0, 0, &baddieBulletImage, 1, 0, 4, 0.9f, 0, &baddieBulletImage, 1},
        LookCase{"BigBossFanBlob", BigBoss, 0, 2, 0, &blob4Image, 0.3f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"BigBossRing", BigBoss, 0, 1, 0, &baddieBulletImage, 1, 0, 4, 0.9f, 0, &baddieBulletImage, 1},
        LookCase{"RingGunnerRing", RingGunner, 0, 0, 0, &ringShotImage, 0.35f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"TripleRingRing", TripleRing, 0, 0, 0, &ringShotImage, 0.35f, 0, 4, 0.9f, 255, &blobImage, 0.4f},
        LookCase{"GunnerPlain", Gunner, 0, 0, 0, &baddieBulletImage, 1, 0, 4, 0.9f, 0, &baddieBulletImage, 1},
        LookCase{"ThreeWayPlain", ThreeWay, 0, 0, 0, &baddieBulletImage, 1, 0, 4, 0.9f, 0, &baddieBulletImage, 1}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

}  // namespace
