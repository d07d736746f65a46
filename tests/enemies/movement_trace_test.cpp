/*
 * Drives enemy update functions call by call and compares positions, angles, timers and drawn
 * pictures with numbers worked out beforehand. A test places enemies in numbered slots of global
 * arrays, sets the fields it depends on, calls a kind's update with the two scales and the slot,
 * and reads the same arrays back. Drawing is read from the headless platform's list of calls, so
 * tests that count per frame read it before present_frame. The parameterised suites run one check
 * over a table of kinds.
 */
#include <cmath>
#include <string>
#include <vector>

#include "enemies/enemy_bullets.h"
#include "enemies/enemy_dispatcher.h"
#include "enemies/enemy_kind_table.h"
#include "enemies/frozen_drawing.h"
#include "enemies/homing_kinds.h"
#include "enemies/patterned_movers.h"
#include "enemy_fixture.h"
#include "platform/headless/headless.h"

namespace {

TEST_F(EnemyTest, HomingStepIsScaledTwice) {
  // Spawn already multiplied the speed by scaleX; the step multiplies again.
  PlaceEnemy(0, HeavyGunner, 100, 300);
  // Gives 1 pixel, the speed that a spawn at scale 2 leaves behind; the update's own factor of 2
  // makes the step 2 pixels, so x goes from 100 to 102.
  enemySpeed[0] = 0.5f * 2.0f;
  playerX = 500;
  playerY = 300;
  const float expectedX[] = {102, 104, 106, 108};
  for (float x : expectedX) {
    UpdateHeavyGunner(2.0f, 2.0f, 0);
    EXPECT_NEAR(enemyX[0], x, 1e-3);
    EXPECT_NEAR(enemyY[0], 300, 1e-3);
    EXPECT_NEAR(enemyAngle[0], 0, 1e-3);
  }
  EXPECT_EQ(enemyHeavyGunnerTimer[0], 3);
  // Straight up toward a ship above: heading -90.
  playerX = 108;
  playerY = 0;
  UpdateHeavyGunner(2.0f, 2.0f, 0);
  EXPECT_NEAR(enemyAngle[0], -90, 1e-3);
  EXPECT_NEAR(enemyY[0], 298, 1e-3);
}

TEST_F(EnemyTest, HitFlashTintsTheNextTenFramesOnly) {
  PlaceEnemy(0, HeavyGunner, 100, 100);
  enemySpeed[0] = 0;
  // The flash value drops by one per HeavyGunner update, so 10 runs out after ten frames and the
  // last five of the fifteen stay untinted.
  enemyHitFlash[0] = 10;
  int tinted = 0;
  for (int f = 0; f < 15; ++f) {
    UpdateHeavyGunner(1.0f, 1.0f, 0);
    for (const auto& call : headless::current_frame()) {
      if (call.op == headless::Op::Image && call.image == grunt3Image) tinted += call.g == 125;
    }
    // Closes the frame after the count, so the next pass sees the calls of one update and no tint
    // is counted twice.
    present_frame(0);
  }
  EXPECT_EQ(tinted, 10);
}

// x = 15 is the left edge line, so the Crawler moves in y alone, toward the ship's row: from 300
// it reaches 266 after 17 frames of 2 pixels, still short of 240, and its angle stays 0.
TEST_F(EnemyTest, CrawlerSlidesAlongItsEdgeAndAnimates) {
  PlaceEnemy(0, Crawler, 15, 300);
  enemySpeed[0] = 2;
  playerX = 320;
  playerY = 240;
  int firstPictures = 0;
  for (int f = 0; f < 17; ++f) {
    UpdateCrawler(1.0f, 1.0f, 0);
    EXPECT_FLOAT_EQ(enemyX[0], 15);
    EXPECT_FLOAT_EQ(enemyY[0], 300 - 2.0f * (f + 1));
    EXPECT_FLOAT_EQ(enemyAngle[0], 0);
    for (const auto& call : headless::current_frame()) {
      if (call.op == headless::Op::Image && call.image == crawler1Image) ++firstPictures;
    }
    present_frame(0);
  }
  EXPECT_EQ(firstPictures, 7);
  EXPECT_EQ(crawlerAnimCounter, 17);

  // Within one step of the ship it steps back and forth across it.
  enemyY[0] = 241;
  // 241 is below the ship's 240, so the step goes up to 239; from there the ship is below and the
  // next step returns to 241. The step is not shortened to the distance left.
  UpdateCrawler(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyY[0], 239);
  UpdateCrawler(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyY[0], 241);

  // On the bottom edge it slides sideways and faces up.
  enemyX[0] = 100;
  enemyY[0] = 470;
  UpdateCrawler(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyX[0], 102);
  EXPECT_FLOAT_EQ(enemyAngle[0], 270);
  // Off every edge line it stays put.
  enemyX[0] = 100;
  enemyY[0] = 100;
  UpdateCrawler(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyX[0], 100);
  EXPECT_FLOAT_EQ(enemyY[0], 100);
}

TEST_F(EnemyTest, CrawlerHitTintLastsFiveFrames) {
  PlaceEnemy(0, Crawler, 15, 240);
  enemySpeed[0] = 0;
  // Here the same 10 runs out in five updates, 2 per frame, half as long as on the HeavyGunner.
  enemyHitFlash[0] = 10;
  int tinted = 0;
  for (int f = 0; f < 10; ++f) {
    UpdateCrawler(1.0f, 1.0f, 0);
    for (const auto& call : headless::current_frame()) tinted += call.op == headless::Op::Image && call.g == 125;
    present_frame(0);
  }
  EXPECT_EQ(tinted, 5);
}

// Both axes leave the screen in one step. x: 0.5 - 2 = -1.5, put back to 1 with the speed turned
// to 2. y: 470 + 15 = 485, put back to 480 with the vertical speed turned to -15. The second call
// shows the turned speeds in use: 1 + 2 = 3 and 480 - 15 = 465.
TEST_F(EnemyTest, SpikyBallBouncesOffTheEdges) {
  PlaceEnemy(0, SpikyBall, 0.5f, 470);
  enemySpeed[0] = -2;
  enemyBounceDY[0] = 15;
  enemyAngle[0] = 358;
  UpdateSpikyBall(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyX[0], 1);
  EXPECT_FLOAT_EQ(enemySpeed[0], 2);
  EXPECT_FLOAT_EQ(enemyY[0], 480);
  EXPECT_FLOAT_EQ(enemyBounceDY[0], -15);
  EXPECT_FLOAT_EQ(enemyAngle[0], 0);  // 361 wraps to 0
  UpdateSpikyBall(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyX[0], 3);
  EXPECT_FLOAT_EQ(enemyY[0], 465);
  EXPECT_FLOAT_EQ(enemyAngle[0], 3);
}

TEST_F(EnemyTest, CirclerOrbitsTheCentreFacingTheShip) {
  // The start position does not matter: the update computes x and y from centre, radius and angle
  // instead of adding a step.
  PlaceEnemy(0, Circler, 0, 0);
  waveSpeedKind16 = 1.0f;
  enemyStep[0] = 180;
  enemyAngle[0] = 0;
  enemyPhase[0] = 90;
  for (int f = 1; f <= 10; ++f) {
    UpdateCircler(1.6f, 1.6f, 0);
    // The turn per call is wave speed times scale, 1.0 * 1.6 = 1.6 degrees, so ten calls turn 16.
    // The radius of 180 is not scaled, the centre is. The second point turns the other way by an
    // unscaled 5 degrees a call, from 90 to 40.
    const double a = 1.6 * f * M_PI / 180.0;
    EXPECT_NEAR(enemyX[0], 320 * 1.6 + 180 * std::cos(a), 1e-2);
    EXPECT_NEAR(enemyY[0], 240 * 1.6 + 180 * std::sin(a), 1e-2);
    const double p = (90 - 5.0 * f) * M_PI / 180.0;
    EXPECT_NEAR(enemyAuxX[0], enemyX[0] + 15 * 1.6 * std::cos(p), 1e-2);
    EXPECT_NEAR(enemyAuxY[0], enemyY[0] + 15 * 1.6 * std::sin(p), 1e-2);
  }
  EXPECT_EQ(enemyCirclerTimer[0], 9);
}

// A closed circle in 72 updates means 360 / 72 = 5 degrees of turn per call; steps of 2 pixels
// then give a radius of about 23.
TEST_F(EnemyTest, SpreaderFliesACircleOf72Frames) {
  PlaceEnemy(0, Spreader, 200, 200);
  enemySpeed[0] = 2;
  enemySpreadAngle[0] = 0;
  bool moved = false;
  for (int f = 0; f < 72; ++f) {
    UpdateSpreader(1.0f, 1.0f, 0);
    moved |= std::fabs(enemyX[0] - 200) > 5;
  }
  // Without this check an enemy that stood still would pass the two return checks below.
  EXPECT_TRUE(moved);
  EXPECT_NEAR(enemyX[0], 200, 1e-2);
  EXPECT_NEAR(enemyY[0], 200, 1e-2);
}

TEST_F(EnemyTest, StraferWrapsAtTheRightEdge) {
  PlaceEnemy(0, Strafer, 640, 100);
  enemySpeed[0] = 4;
  UpdateStrafer(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyX[0], 5);
  EXPECT_FLOAT_EQ(enemyAngle[0], 90);
  enemyY[0] = 300;
  UpdateStrafer(1.0f, 1.0f, 0);
  EXPECT_FLOAT_EQ(enemyAngle[0], 270);
  EXPECT_FLOAT_EQ(enemyY[0], 300);
}

// The slot decides the direction: slot 0 turns by -3 degrees a call and slot 1 by +3. The pulse is
// one variable for both, so two calls add 0.02 twice and give 1.04, which slot 1 then takes as its
// scale.
TEST_F(EnemyTest, TwinBossesCircleOppositeWaysAndShareThePulse) {
  PlaceEnemy(0, TwinBoss, 320, 100);
  PlaceEnemy(1, TwinBoss, 320, 100);
  enemySpeed[0] = enemySpeed[1] = 0;
  enemyPhase[0] = enemyPhase[1] = 0;
  twinBossPulse = 1.0f;
  UpdateTwinBoss(1.0f, 1.0f, 0);
  UpdateTwinBoss(1.0f, 1.0f, 1);
  EXPECT_FLOAT_EQ(enemyPhase[0], -3);
  EXPECT_FLOAT_EQ(enemyPhase[1], 3);
  EXPECT_NEAR(twinBossPulse, 1.04f, 1e-5);
  EXPECT_FLOAT_EQ(enemyScaleX[1], twinBossPulse);
  EXPECT_FLOAT_EQ(enemyX[0], 320);
  EXPECT_FLOAT_EQ(enemyY[0], 100);
  EXPECT_NEAR(enemyAuxX[1], 320 + 250 * std::cos(3 * M_PI / 180), 1e-3);
  EXPECT_NEAR(enemyAuxY[1], 100 + 30 * std::sin(3 * M_PI / 180), 1e-3);
  EXPECT_EQ(enemyTwinBossRingTimer[0], -500);
  EXPECT_EQ(enemyTwinBossBurstTimer[0], 0);
}

TEST_F(EnemyTest, TwinBossPhasesAlternate) {
  // Intervals of 10: the burst timer reaches its interval first and throws
  // the ring timer back to -500, so a burst phase (one bullet whenever the
  // ring timer is a multiple of 6) runs until the ring timer climbs to 10;
  // then rings every 50 until the burst timer is back at 10.
  ringIntervalKind22 = 10;
  burstIntervalKind22 = 10;
  PlaceEnemy(0, TwinBoss, 320, 100);
  enemySpeed[0] = 0;
  std::vector<int> bursts, rings;
  for (int f = 1; f <= 1040; ++f) {
    // Bullets move and expire before the first count, so one lost in this step cannot hide a new
    // one in the difference. The boss update and the firing call both lie between the two counts.
    UpdateEnemyBullets(1.0f, 1.0f, 0);
    int before = LiveBullets(0);
    UpdateTwinBoss(1.0f, 1.0f, 0);
    FireEnemyBullets(1.0f, 1.0f, 0);
    int fired = LiveBullets(0) - before;
    // One bullet is a burst shot and 19 are one ring; another number would fit neither phase and
    // stops the test.
    ASSERT_TRUE(fired == 0 || fired == 1 || fired == 19) << "frame " << f << " fired " << fired;
    if (fired == 1) bursts.push_back(f);
    if (fired == 19) rings.push_back(f);
    present_frame(0);
  }
  ASSERT_FALSE(bursts.empty());
  ASSERT_FALSE(rings.empty());
  // The ring timer is at -500 on frame 11 and climbs by one a frame. On frame 13 it is -498, its
  // first multiple of 6, and on frame 517 it is 6, the last one before 10.
  EXPECT_EQ(bursts.front(), 13);
  EXPECT_EQ(rings.front(), 561);
  EXPECT_EQ(rings.back(), 1011);
  EXPECT_EQ(rings.size(), 10u);
  for (size_t k = 1; k < rings.size(); ++k) EXPECT_EQ(rings[k] - rings[k - 1], 50);
  std::vector<int> firstPhase, secondPhase;
  // The first ring, on frame 561, separates the two burst phases; without the split the long gap
  // between them would fail the check for gaps of 6.
  for (int f : bursts) (f < 561 ? firstPhase : secondPhase).push_back(f);
  EXPECT_EQ(firstPhase.back(), 517);
  for (size_t k = 1; k < firstPhase.size(); ++k) EXPECT_EQ(firstPhase[k] - firstPhase[k - 1], 6);
  ASSERT_EQ(secondPhase.size(), 2u);  // the burst phase is back after the last ring
  EXPECT_EQ(secondPhase.front(), 1033);
  // Burst bullets fall straight down and speed up.
  int j = 0;
  while (!(enemyBulletAlive[0][j] && enemyBulletVariant[0][j] == 2)) ++j;
  EXPECT_FLOAT_EQ(enemyBulletAngle[0][j], 90);
}

// One update adds 3 degrees to the first phase and takes 5 off the second, which ends at 0. At
// that angle the part point lies straight to the right of the ellipse point, 15 * 1.6 = 24 pixels
// away.
TEST_F(EnemyTest, BigBossLegsHangBelowTheirEllipsePoint) {
  PlaceEnemy(0, BigBoss, 320 * 1.6f, 100 * 1.6f);
  enemyPhase[0] = 0;
  enemyPhase2[0] = 5;
  UpdateBigBoss(1.6f, 1.6f, 0);
  EXPECT_FLOAT_EQ(enemyPhase[0], 3);
  EXPECT_FLOAT_EQ(enemyPhase2[0], 0);
  EXPECT_NEAR(enemyPartX[0], enemyAuxX[0] + 15 * 1.6f, 1e-3);
  bool legs = false;
  for (const auto& call : headless::current_frame()) {
    if (call.op == headless::Op::Image && call.image == bossLegsImage) {
      legs = true;
      // The 60 pixels down to the legs are not multiplied by the scale.
      EXPECT_NEAR(call.y, enemyPartY[0] + 60, 1e-3);
    }
  }
  // Needed because the loop checks nothing when no legs are drawn.
  EXPECT_TRUE(legs);
}

TEST_F(EnemyTest, ElectrodesShareOneAnimationCounter) {
  PlaceEnemy(0, Electrode, 100, 100);
  PlaceEnemy(1, Electrode, 500, 100);
  enemySpeed[0] = enemySpeed[1] = 0;
  for (int f = 0; f < 4; ++f) {
    UpdateElectrode(1.0f, 1.0f, 0);
    UpdateElectrode(1.0f, 1.0f, 1);
  }
  EXPECT_EQ(electrodeAnimFrame, 8);
  UpdateElectrode(1.0f, 1.0f, 0);
  UpdateElectrode(1.0f, 1.0f, 1);
  int second = 0;
  // present_frame was not called, so the list still holds all ten updates. A sum of 2 means that
  // the last round drew the second picture for both enemies and the first eight updates did not
  // draw it.
  for (const auto& call : headless::current_frame()) second += call.op == headless::Op::Image && call.image == electrode2Image;
  EXPECT_EQ(second, 2);
}

TEST_F(EnemyTest, AsteroidEnemiesBounceOffEachOther) {
  PlaceEnemy(0, Asteroid, 200, 200);
  PlaceEnemy(1, Asteroid, 205, 200);
  enemySpeed[0] = 2;
  enemySpeed[1] = -2;
  enemySlotCount = 2;
  CollideAsteroidEnemies(1.0f, 1.0f);
  // Both turn round, and each is pushed 5 pixels away from the other, so the gap grows from 5 to
  // 15.
  EXPECT_FLOAT_EQ(enemyX[1], 210);
  EXPECT_FLOAT_EQ(enemyX[0], 195);
  EXPECT_FLOAT_EQ(enemySpeed[0], -2);
  EXPECT_FLOAT_EQ(enemySpeed[1], 2);
}

// The same pass also handles other kinds. Slot 1 is close to slot 0 and is moved by its speed on
// both axes: 105 - 1.5 = 103.5. Slot 2 is outside the screen and is set to the nearest border, 700
// to 640 and -5 to 0. Slot 3 is just as crowded, but its kind is left out.
TEST_F(EnemyTest, CrowdedEnemiesStepAwayAndStayOnScreen) {
  PlaceEnemy(0, Grunt, 100, 100);
  PlaceEnemy(1, Grunt, 105, 105);
  PlaceEnemy(2, Grunt, 700, -5);
  PlaceEnemy(3, Crawler, 104, 104);
  enemySpeed[1] = 1.5f;
  enemySlotCount = 4;
  playerX = 320;
  playerY = 240;
  CollideAsteroidEnemies(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(enemyX[1], 103.5f);
  EXPECT_FLOAT_EQ(enemyY[1], 103.5f);
  EXPECT_FLOAT_EQ(enemyX[2], 640);
  EXPECT_FLOAT_EQ(enemyY[2], 0);
  EXPECT_FLOAT_EQ(enemyX[3], 104);  // Crawlers are never nudged
  EXPECT_FLOAT_EQ(enemyX[0], 100);  // slot 0 has no partner below it
}

}  // namespace

namespace {

// A killing shot at the point where each kind is drawn and hit scores the
// kind's points times the multiplier and the difficulty.
struct KillCase {
  int kind, points;
};

class KillPoints : public EnemyTest, public ::testing::WithParamInterface<KillCase> {};

// Runs the update twice, once to learn where the enemy is drawn and once with a shot on that
// point. A HeavyGunner gives 250 * 3 * 2 = 1500.
TEST_P(KillPoints, ScoredAtTheKindsHitPoint) {
  const KillCase& c = GetParam();
  difficulty = 2;
  multiplier = 3;
  PlaceEnemy(0, c.kind, 300, 300);
  // Without travel, the point found by the first update still holds for the second. The Circler
  // does turn, but 0.5 degrees on a radius of 100 is under 1 pixel.
  enemySpeed[0] = 0;
  enemyBounceDY[0] = 0;
  enemyAsteroidDY[0] = 0;
  enemyStep[0] = 100;     // the Circler's orbit radius
  waveSpeedKind16 = 0.5f;  // and its turn per frame
  if (c.kind == Crawler) enemyX[0] = 15;
  const KindUpdateFn update = KindInfo(c.kind).update;
  ASSERT_NE(update, nullptr);
  update(1.0f, 1.0f, 0);  // settles the drawn point
  // These five kinds are hit at enemyAuxX and enemyAuxY, which the first update computes, the
  // others at their plain position.
  const bool atAux = c.kind == Wobbler || c.kind == Circler || c.kind == Strafer || c.kind == TwinBoss ||
                     c.kind == BigBoss;
  const float x = atAux ? enemyAuxX[0] : enemyX[0];
  const float y = atAux ? enemyAuxY[0] : enemyY[0];
  enemyHitPoints[0] = 1;
  score = 0;
  // A centre shot never takes hit points from the Invincible; a side shot does.
  int* alive = c.kind == Invincible ? playerShotSide1Alive : playerShotAlive;
  float* sx = c.kind == Invincible ? playerShotSide1X : playerShotX;
  float* sy = c.kind == Invincible ? playerShotSide1Y : playerShotY;
  alive[0] = 1;
  sx[0] = x;
  sy[0] = y;
  update(1.0f, 1.0f, 0);
  EXPECT_EQ(enemyAlive[0], 0);
  EXPECT_EQ(score, c.points * 3 * 2);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KillPoints,
    ::testing::Values(KillCase{Grunt, 30}, KillCase{Hunter, 50}, KillCase{HeavyGunner, 250}, KillCase{Invincible, 0},
                      KillCase{Crawler, 1000}, KillCase{SpikyBall, 250}, KillCase{Gunner, 150},
                      KillCase{FourWay, 300}, KillCase{Spinner, 1000}, KillCase{Launcher, 200},
                      KillCase{ThreeWay, 250}, KillCase{DriftGenerator, 1000}, KillCase{AimedGenerator, 1000},
                      KillCase{Spreader, 250}, KillCase{Electrode, 250}, KillCase{Circler, 200},
                      KillCase{RingGunner, 150}, KillCase{TripleRing, 250}, KillCase{Strafer, 200},
                      KillCase{Asteroid, 250}, KillCase{Wobbler, 30}, KillCase{TwinBoss, 100000},
                      KillCase{BigBoss, 300000}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(KindInfo(info.param.kind).name); });

}  // namespace

namespace {

// Shot and body boxes at scale 1.6 from the picture sizes each kind is
// measured by (the Spreader by the 41 x 38 gunner picture, the bosses by
// the 78 x 100 one).
struct BoxCase {
  // w and h are the picture size before scaling. a divides it for the body box's offset and b for
  // its size; with quarter set, fixed divisors apply and a and b are ignored.
  int kind;
  float w, h;
  bool quarter;
  float a, b;
};

class KindBoxes : public EnemyTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(KindBoxes, ShotAndBodyBoxes) {
  const BoxCase& c = GetParam();
  const float s = 1.6f, px = 300, py = 200;
  Box shot = KindShotBox(c.kind, px, py, s, s);
  // A shot box is centred and grows with the scale: the Hunter's is 16 * 1.6 = 25.6 wide and
  // starts 12.8 left of the centre.
  EXPECT_FLOAT_EQ(shot.x, px - c.w * s / 2);
  EXPECT_FLOAT_EQ(shot.y, py - c.h * s / 2);
  EXPECT_FLOAT_EQ(shot.w, c.w * s);
  EXPECT_FLOAT_EQ(shot.h, c.h * s);
  Box body = KindBodyBox(c.kind, px, py, s, s);
  if (c.quarter) {
    // Taken by the SpikyBall alone: offset 30 / 6.4 = 4.6875, width 30 / 4.8 = 6.25, height 30 /
    // 3.2 = 9.375. Its a and b are 0 and must not reach the divisions below.
    EXPECT_FLOAT_EQ(body.x, px - c.w / (4 * s));
    EXPECT_FLOAT_EQ(body.y, py - c.h / (4 * s));
    EXPECT_FLOAT_EQ(body.w, c.w / (3 * s));
    EXPECT_FLOAT_EQ(body.h, c.h / (2 * s));
  } else {
    // The scale is in the divisor, so a body box shrinks as the scale grows. Hunter: offset 16 /
    // (2.5 * 1.6) = 4, width 16 / (1.5 * 1.6) = 6.67.
    EXPECT_FLOAT_EQ(body.x, px - c.w / (c.a * s));
    EXPECT_FLOAT_EQ(body.y, py - c.h / (c.a * s));
    EXPECT_FLOAT_EQ(body.w, c.w / (c.b * s));
    EXPECT_FLOAT_EQ(body.h, c.h / (c.b * s));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindBoxes,
    ::testing::Values(BoxCase{Hunter, 16, 25, false, 2.5f, 1.5f}, BoxCase{HeavyGunner, 41, 38, false, 2, 1},
                      BoxCase{Invincible, 15, 14, false, 3, 1.5f}, BoxCase{Crawler, 20, 30, false, 3, 1.5f},
                      BoxCase{SpikyBall, 30, 30, true, 0, 0}, BoxCase{Gunner, 25, 23, false, 2, 1},
                      BoxCase{FourWay, 35, 35, false, 2, 1}, BoxCase{Spinner, 50, 50, false, 2, 1},
                      BoxCase{Launcher, 16, 25, false, 2.5f, 1.5f}, BoxCase{ThreeWay, 32, 40, false, 2, 1},
                      BoxCase{DriftGenerator, 50, 50, false, 2, 1}, BoxCase{AimedGenerator, 50, 50, false, 2, 1},
                      BoxCase{Spreader, 41, 38, false, 2, 1}, BoxCase{Electrode, 60, 21, false, 2, 1},
                      BoxCase{Circler, 19, 19, false, 2, 1}, BoxCase{RingGunner, 17, 28, false, 2, 1},
                      BoxCase{TripleRing, 31, 39, false, 2, 1}, BoxCase{Strafer, 19, 19, false, 2, 1},
                      BoxCase{TwinBoss, 78, 100, false, 2.5f, 1.5f}, BoxCase{BigBoss, 78, 100, false, 2.5f, 1.5f}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(KindInfo(info.param.kind).name); });

TEST_F(EnemyTest, HeavyGunnerBoxesShrinkAndGrowWithTheScale) {
  Box body = KindBodyBox(HeavyGunner, 0, 0, 1.6f, 1.6f);
  Box shot = KindShotBox(HeavyGunner, 0, 0, 1.6f, 1.6f);
  EXPECT_FLOAT_EQ(body.w, 25.625f);
  EXPECT_FLOAT_EQ(body.h, 23.75f);
  EXPECT_FLOAT_EQ(shot.w, 65.6f);
  EXPECT_FLOAT_EQ(shot.h, 60.8f);
}

}  // namespace

namespace {

// The picture each kind's update draws last, at scale 1.6, and its size.
struct PictureCase {
  int kind;
  // A pointer, so the picture's value is read when the test runs and not when the table is built.
  int* image;
  float size;
  int blend;
  float alpha;
};

class KindPictures : public EnemyTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(KindPictures, DrawnPictureAndSize) {
  const PictureCase& c = GetParam();
  const float s = 1.6f;
  PlaceEnemy(0, c.kind, 300, 300);
  enemySpeed[0] = 0;
  enemyBounceDY[0] = enemyAsteroidDY[0] = 0;
  enemyStep[0] = 100;
  waveSpeedKind16 = 0.5f;
  if (c.kind == Crawler) enemyX[0] = 15;
  // The pulses are shared globals, fixed here to get exact sizes. The TwinBoss update adds its
  // step before drawing, giving 1.02; the generators draw with 0.2 as it stands.
  pulseScale = 0.2f;
  twinBossPulse = 1.0f;
  twinBossPulseStep = 0.02f;
  KindInfo(c.kind).update(s, s, 0);
  const headless::DrawCall* last = nullptr;
  for (const auto& call : headless::current_frame()) {
    if (call.op == headless::Op::Image) last = &call;
  }
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->image, *c.image);
  // The generators breathe with the shared pulse, the TwinBoss with its own.
  float size = c.size * s;
  // A pulse is added to the scale, not multiplied with it: 1.6 + 0.2 = 1.8 for the generators and
  // 1.6 + 1.02 = 2.62 for the TwinBoss.
  if (c.kind == DriftGenerator || c.kind == AimedGenerator) size = s + 0.2f;
  if (c.kind == TwinBoss) size = s + 1.02f;
  EXPECT_FLOAT_EQ(last->scaleX, size);
  EXPECT_FLOAT_EQ(last->scaleY, size);
  EXPECT_EQ(last->blend, c.blend);
  EXPECT_FLOAT_EQ(last->alpha, c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, KindPictures,
    ::testing::Values(PictureCase{Grunt, &grunt2Image, 1, 3, 1}, PictureCase{Hunter, &grunt8Image, 0.5f, 3, 1},
                      PictureCase{HeavyGunner, &grunt3Image, 1, 3, 1},
                      PictureCase{Invincible, &invincibleImage, 1, 3, 1},
                      PictureCase{Crawler, &crawler1Image, 1, 3, 1}, PictureCase{SpikyBall, &spikyBallImage, 1, 3, 1},
                      PictureCase{Gunner, &grunt4Image, 1, 3, 1}, PictureCase{FourWay, &fourwayImage, 1, 3, 1},
                      PictureCase{Spinner, &spinnerImage, 1, 3, 1}, PictureCase{Launcher, &invLauncherImage, 1, 3, 1},
                      PictureCase{ThreeWay, &threewayImage, 1, 3, 1},
                      PictureCase{DriftGenerator, &generatorImage, 1, 3, 1},
                      PictureCase{AimedGenerator, &generatorImage, 1, 3, 1},
                      PictureCase{Spreader, &spreaderImage, 1.5f, 3, 1},
                      PictureCase{Electrode, &electrode1Image, 1, 3, 1}, PictureCase{Circler, &orbiter1Image, 1.5f, 3, 1},
                      PictureCase{RingGunner, &orbiter2Image, 1, 3, 1},
                      PictureCase{TripleRing, &tripleRingImage, 1, 3, 1},
                      PictureCase{Strafer, &orbiter1Image, 1.5f, 3, 1}, PictureCase{Asteroid, &asteroid1Image, 1, 3, 1},
                      PictureCase{Wobbler, &grunt5Image, 1, 3, 1}, PictureCase{TwinBoss, &boss49Image, 1, 4, 0.8f},
                      PictureCase{BigBoss, &bigBossImage, 1, 3, 1}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(KindInfo(info.param.kind).name); });

}  // namespace
