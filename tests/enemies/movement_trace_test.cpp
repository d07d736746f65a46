#include <cmath>
#include <vector>

#include "enemies/enemy_bullets.h"
#include "enemies/enemy_dispatcher.h"
#include "enemies/frozen_drawing.h"
#include "enemies/homing_kinds.h"
#include "enemies/patterned_movers.h"
#include "enemy_fixture.h"
#include "platform/headless/headless.h"

namespace {

TEST_F(EnemyTest, HomingStepIsScaledTwice) {
  // Spawn already multiplied the speed by scaleX; the step multiplies again.
  PlaceEnemy(0, HeavyGunner, 100, 300);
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
  enemyHitFlash[0] = 10;
  int tinted = 0;
  for (int f = 0; f < 15; ++f) {
    UpdateHeavyGunner(1.0f, 1.0f, 0);
    for (const auto& call : headless::current_frame()) {
      if (call.op == headless::Op::Image && call.image == grunt3Image) tinted += call.g == 125;
    }
    present_frame(0);
  }
  EXPECT_EQ(tinted, 10);
}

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
  enemyHitFlash[0] = 10;
  int tinted = 0;
  for (int f = 0; f < 10; ++f) {
    UpdateCrawler(1.0f, 1.0f, 0);
    for (const auto& call : headless::current_frame()) tinted += call.op == headless::Op::Image && call.g == 125;
    present_frame(0);
  }
  EXPECT_EQ(tinted, 5);
}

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
  PlaceEnemy(0, Circler, 0, 0);
  waveSpeedKind16 = 1.0f;
  enemyStep[0] = 180;
  enemyAngle[0] = 0;
  enemyPhase[0] = 90;
  for (int f = 1; f <= 10; ++f) {
    UpdateCircler(1.6f, 1.6f, 0);
    const double a = 1.6 * f * M_PI / 180.0;
    EXPECT_NEAR(enemyX[0], 320 * 1.6 + 180 * std::cos(a), 1e-2);
    EXPECT_NEAR(enemyY[0], 240 * 1.6 + 180 * std::sin(a), 1e-2);
    const double p = (90 - 5.0 * f) * M_PI / 180.0;
    EXPECT_NEAR(enemyAuxX[0], enemyX[0] + 15 * 1.6 * std::cos(p), 1e-2);
    EXPECT_NEAR(enemyAuxY[0], enemyY[0] + 15 * 1.6 * std::sin(p), 1e-2);
  }
  EXPECT_EQ(enemyCirclerTimer[0], 9);
}

TEST_F(EnemyTest, SpreaderFliesACircleOf72Frames) {
  PlaceEnemy(0, Spreader, 200, 200);
  enemySpeed[0] = 2;
  enemySpreadAngle[0] = 0;
  bool moved = false;
  for (int f = 0; f < 72; ++f) {
    UpdateSpreader(1.0f, 1.0f, 0);
    moved |= std::fabs(enemyX[0] - 200) > 5;
  }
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
    UpdateEnemyBullets(1.0f, 1.0f, 0);
    int before = LiveBullets(0);
    UpdateTwinBoss(1.0f, 1.0f, 0);
    FireEnemyBullets(1.0f, 1.0f, 0);
    int fired = LiveBullets(0) - before;
    ASSERT_TRUE(fired == 0 || fired == 1 || fired == 19) << "frame " << f << " fired " << fired;
    if (fired == 1) bursts.push_back(f);
    if (fired == 19) rings.push_back(f);
    present_frame(0);
  }
  ASSERT_FALSE(bursts.empty());
  ASSERT_FALSE(rings.empty());
  EXPECT_EQ(bursts.front(), 13);
  EXPECT_EQ(rings.front(), 561);
  EXPECT_EQ(rings.back(), 1011);
  EXPECT_EQ(rings.size(), 10u);
  for (size_t k = 1; k < rings.size(); ++k) EXPECT_EQ(rings[k] - rings[k - 1], 50);
  std::vector<int> firstPhase, secondPhase;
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
      EXPECT_NEAR(call.y, enemyPartY[0] + 60, 1e-3);
    }
  }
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
  EXPECT_FLOAT_EQ(enemyX[1], 210);
  EXPECT_FLOAT_EQ(enemyX[0], 195);
  EXPECT_FLOAT_EQ(enemySpeed[0], -2);
  EXPECT_FLOAT_EQ(enemySpeed[1], 2);
}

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
