/*
 * Checks three behaviours of the enemy code against the shared world globals. The crowding pass is
 * compared with a plain pair loop on identical random crowds, the frozen drawing is checked
 * through the recorded draw calls, and an oversized grunt picture is checked for both its drawn
 * scale and its hit box. Each test starts from the fixture's reset and then changes only the
 * globals it needs.
 */
#include <cstring>

#include "enemies/enemy_bullets.h"
#include "enemies/frozen_drawing.h"
#include "enemies/homing_kinds.h"
#include "enemy_fixture.h"
#include "platform/headless/headless.h"
#include "startup/draw_helpers.h"

namespace {

// The crowding pass written out plainly over every pair of slots, to check
// the faster pass against.
void PlainCrowdingPass(float sx, float sy, float* x, float* y, float* speed) {
  // Pair order is part of the result: a push made for one pair is seen by the next, so slot 2
  // meets slot 1 at the position slot 0 left it in.
  for (int i = 0; i < enemySlotCount; ++i) {
    for (int j = 0; j < i; ++j) {
      if (enemyAlive[i] != 1 || enemyAlive[j] != 1) continue;
      if (enemyKind[i] == Asteroid && enemyKind[j] == Asteroid) {
        // Casts truncate toward zero, and an overlap can hinge on one pixel. At scale 1 an
        // asteroid at (100, 100) gets the corner (83, 82) and the size 22 x 34; at 1.6 the other
        // branch gives a size of 69 x 71.
        auto box = [&](int k, int out[4]) {
          float w = 67, h = 69;
          if (sx == 1.0f) {
            out[0] = static_cast<int>(x[k] - w / (4 * sx));
            out[1] = static_cast<int>(y[k] - h / (4 * sy));
            out[2] = static_cast<int>(w / (3 * sx));
            out[3] = static_cast<int>(h / (2 * sy));
          } else {
            out[0] = static_cast<int>(x[k] - w / (1.1f * sx));
            out[1] = static_cast<int>(y[k] - h / (1.1f * sy));
            out[2] = static_cast<int>(w / (0.6f * sx));
            out[3] = static_cast<int>(h / (0.6f * sy));
          }
        };
        int a[4], b[4];
        box(i, a);
        box(j, b);
        if (RectsOverlap(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3])) {
          // With scale 1, x values of 100 and 98 become 105 and 93. Equal x takes the other
          // branch, so slot i goes left and slot j right.
          if (x[i] > x[j]) {
            x[i] += 5 * sx;
            x[j] -= 5 * sx;
          } else {
            x[i] -= 5 * sx;
            x[j] += 5 * sx;
          }
          speed[i] = -speed[i];
          speed[j] = -speed[j];
        }
        // Skips the edge limits below, so an asteroid pair may push its members off the screen.
        continue;
      }
      // One Crawler or Strafer in the pair is enough to cancel the push, but slot i still goes
      // through the edge limits.
      bool still = enemyKind[i] == Crawler || enemyKind[i] == Strafer || enemyKind[j] == Crawler ||
                   enemyKind[j] == Strafer;
      if (!still && RectsOverlap(static_cast<int>(x[i] - 10), static_cast<int>(y[i] - 10), 20, 20,
                                 static_cast<int>(x[j] - 10), static_cast<int>(y[j] - 10), 20, 20)) {
        // Only slot i moves, away from the ship when its speed is positive: with the ship at x
        // 320, an enemy at 100 with speed 2 goes to 98. A negative speed draws it closer.
        x[i] += x[i] < playerX ? -speed[i] : speed[i];
        y[i] += y[i] < playerY ? -speed[i] : speed[i];
      }
      // Limits apply once per live pair, so slot 0, which has no lower partner, is never limited.
      // A Strafer is exempt at the right edge only.
      if (x[i] > 640 * sx && enemyKind[i] != Strafer) x[i] = 640 * sx;
      if (x[i] < 0) x[i] = 0;
      if (y[i] > 480 * sy) y[i] = 480 * sy;
      if (y[i] < 0) y[i] = 0;
    }
  }
}

TEST_F(EnemyTest, CrowdingPassMatchesThePlainPairLoop) {
  // Asteroid is listed twice to make asteroid pairs more frequent.
  const int kinds[] = {Grunt, Asteroid, Crawler, Strafer, Gunner, Asteroid, Hunter};
  for (float scale : {1.0f, 1.6f}) {
    ResetEnemyWorld();
    enemySlotCount = 400;
    for (int i = 0; i < enemySlotCount; ++i) {
      enemyAlive[i] = rand_int_range(0, 4) != 0;
      enemyKind[i] = kinds[rand_int_range(0, 6)];
      // A crowded strip that also reaches past the screen edges.
      enemyX[i] = static_cast<float>(rand_int_range(-40, 700)) * scale;
      enemyY[i] = static_cast<float>(rand_int_range(-20, 60)) * scale;
      enemySpeed[i] = static_cast<float>(rand_int_range(-30, 30)) / 10.0f;
    }
    static float x[kEnemyPoolSize], y[kEnemyPoolSize], speed[kEnemyPoolSize];
    // Both passes start from equal data. The copies are not refreshed between rounds, so later
    // rounds also test positions already pushed.
    std::memcpy(x, enemyX, sizeof(x));
    std::memcpy(y, enemyY, sizeof(y));
    std::memcpy(speed, enemySpeed, sizeof(speed));
    for (int round = 0; round < 3; ++round) {
      PlainCrowdingPass(scale, scale, x, y, speed);
      CollideAsteroidEnemies(scale, scale);
      for (int i = 0; i < enemySlotCount; ++i) {
        // Exact comparison, with no tolerance: the faster pass has to apply the same float
        // operations in the same order.
        ASSERT_EQ(enemyX[i], x[i]) << "slot " << i << " round " << round;
        ASSERT_EQ(enemyY[i], y[i]) << "slot " << i;
        ASSERT_EQ(enemySpeed[i], speed[i]) << "slot " << i;
      }
    }
  }
}

TEST_F(EnemyTest, FrozenPoseTurnsTowardTheShipAndDrawsOnlyLiveRows) {
  PlaceEnemy(0, Gunner, 100, 240);
  PlaceEnemy(1, FourWay, 300, 300);
  PlaceEnemy(2, Gunner, 500, 100);
  // Starting angles differ from the expected ones, so the checks fail if drawing leaves them
  // untouched.
  enemyAngle[0] = 77;
  enemyAngle[1] = 45;
  playerX = 100;
  playerY = 400;  // straight below the Gunner
  int j0 = TakeEnemyBulletSlot(0);
  enemyBulletX[0][j0] = 10;
  enemyBulletY[0][j0] = 20;
  int j2 = TakeEnemyBulletSlot(2);
  enemyBulletX[2][j2] = 30;
  enemyBulletY[2][j2] = 40;
  // Cleared after the bullet is taken, which leaves a live bullet in a dead enemy's row.
  enemyAlive[2] = 0;
  DrawEnemiesFrozen(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(enemyAngle[0], -270);
  EXPECT_FLOAT_EQ(enemyAngle[1], 0);
  int gunnerDraws = 0, bulletDraws = 0;
  for (const auto& call : headless::current_frame()) {
    if (call.op != headless::Op::Image) continue;
    if (call.image == grunt4Image) {
      ++gunnerDraws;
      // The picture is drawn 90 degrees below the stored angle: -270 - 90 = -360.
      EXPECT_FLOAT_EQ(call.rotation, -360);
    }
    if (call.image == baddieBulletImage) {
      ++bulletDraws;
      // Tells row 0's bullet, at x 10, from row 2's, at x 30.
      EXPECT_FLOAT_EQ(call.x, 10);
    }
  }
  EXPECT_EQ(gunnerDraws, 1);  // the dead one is not drawn
  EXPECT_EQ(bulletDraws, 1);  // nor are its bullets
  // Frozen drawing skips the row without freeing its bullet.
  EXPECT_EQ(enemyBulletAlive[2][j2], 1);
}

TEST_F(EnemyTest, LargeGruntPicturesAreShrunkWithFixedBoxes) {
  currentGruntImage = grunt12Image;
  PlaceEnemy(0, Grunt, 200, 200);
  // Zero speed keeps the grunt at x 200, from which the ship offsets below are measured.
  enemySpeed[0] = 0;
  UpdateGrunt(1.0f, 1.0f, 0);
  bool drawn = false;
  for (const auto& call : headless::current_frame()) {
    if (call.op == headless::Op::Image && call.image == grunt12Image) {
      drawn = true;
      // A quarter of the 100 px width gives the 25 px of the fixed box.
      EXPECT_FLOAT_EQ(call.scaleX, 0.25f);
    }
  }
  EXPECT_TRUE(drawn);
  // The body box is the quarter box of 25 x 25 (reaching 2 px right of the
  // centre), not of the 100 x 94 picture (8 px): the ship 11 px right of the
  // centre is clear of it, 2 px right is inside.
  playerInvincible = 0;
  playerX = 200 + 11;
  playerY = 200;
  UpdateGrunt(1.0f, 1.0f, 0);
  EXPECT_EQ(playerDied, 0);
  // Follows a check that playerDied is still 0, so the death below can come only from this closer
  // position.
  playerX = 200 + 2;
  UpdateGrunt(1.0f, 1.0f, 0);
  EXPECT_EQ(playerDied, 1);
}

}  // namespace
