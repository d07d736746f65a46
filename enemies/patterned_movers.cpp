/*
 * Runs one frame for one enemy slot: each Update function moves the slot, draws it, then hands the
 * boxes at its new place to the combat rules, so picture and boxes agree. Kinds that ride a circle
 * or ellipse keep two points: enemyX/enemyY is the guide point, and enemyAuxX/enemyAuxY is where
 * they are drawn and hit. Movement is counted per call, not by elapsed time. The Crawler animation
 * and the TwinBoss pulse are single values shared by all slots of the kind, so they run faster
 * when more of them are present.
 */
#include "enemies/patterned_movers.h"

#include "enemies/kind_frame.h"

namespace {

float Cos(float deg) { return static_cast<float>(cos_degrees(deg)); }
float Sin(float deg) { return static_cast<float>(sin_degrees(deg)); }

// The SpikyBall and the Asteroid: spin, move by (speed, dy), bounce off the
// four screen edges.
void Bounce(float sx, float sy, int i, float spin, float& dy) {
  enemyAngle[i] += spin;
  // Back to 0 after a full turn: with a spin of 3, 357 becomes 360 and then 0.
  if (enemyAngle[i] > 359) enemyAngle[i] = 0;
  // The sign of the slot's own speed is its horizontal direction, and dy refers to the caller's
  // per-slot value, so a flip below lasts into later frames.
  enemyX[i] += enemySpeed[i];
  enemyY[i] += dy;
  if (enemyX[i] < 0) {
    enemySpeed[i] = -enemySpeed[i];
    // Put back inside, so that the next frame does not flip the direction again: at -1 with speed
    // -2 the slot restarts from 1 with speed 2.
    enemyX[i] = 1;
  }
  if (enemyX[i] > 640 * sx) {
    enemySpeed[i] = -enemySpeed[i];
    enemyX[i] = 640 * sx;
  }
  if (enemyY[i] < 0) {
    dy = -dy;
    enemyY[i] = 1;
  }
  if (enemyY[i] > 480 * sy) {
    dy = -dy;
    enemyY[i] = 480 * sy;
  }
}

// For kinds whose visible body is away from the guide point; testing at enemyX/enemyY would hit
// empty space.
void TestAtAux(int kind, int i, float sx, float sy) {
  TestShots(kind, i, KindShotBox(kind, enemyAuxX[i], enemyAuxY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(kind, enemyAuxX[i], enemyAuxY[i], sx, sy), sx, sy);
}

// The bosses face the bottom centre and move along that heading by a step
// that is 0, so their centre stays put.
void BossHeading(float sx, float sy, int i) {
  // Called before the aux point is moved, so the heading is taken from where the boss was drawn
  // last frame.
  enemyAngle[i] = AngleBetween(enemyAuxX[i], enemyAuxY[i], 320 * sx, 480 * sy);
  enemyStep[i] = enemySpeed[i] * sx;
  enemyX[i] += enemyStep[i] * Cos(enemyAngle[i]);
  enemyY[i] += enemyStep[i] * Sin(enemyAngle[i]);
}

}  // namespace

int UpdateCrawler(float sx, float sy, int i) {
  // Cut to whole pixels because the wall tests below compare for equality: a scale of 1.01 gives
  // 636, not 636.3. A Crawler that stands on none of the four lines does not move at all.
  float right = static_cast<float>(static_cast<int>(630 * sx));
  float bottom = static_cast<float>(static_cast<int>(470 * sy));
  // The side walls are tested first, so a corner counts as a side. Only the coordinate along the
  // wall changes, which keeps the Crawler on its line.
  if (enemyX[i] == 15 || enemyX[i] == right) {
    enemyAngle[i] = enemyX[i] == 15 ? 0.0f : 180.0f;
    if (enemyY[i] < playerY) {
      enemyY[i] += enemySpeed[i];
    } else if (enemyY[i] > playerY) {
      enemyY[i] -= enemySpeed[i];
    }
  } else if (enemyY[i] == 15 || enemyY[i] == bottom) {
    enemyAngle[i] = enemyY[i] == 15 ? 90.0f : 270.0f;
    if (enemyX[i] < playerX) {
      enemyX[i] += enemySpeed[i];
    } else if (enemyX[i] > playerX) {
      enemyX[i] -= enemySpeed[i];
    }
  }
  enemyCrawlerTimer[i] += 1;
  // Tested before the increment, so the counter runs from 1 to 17: the first image shows for 7
  // counts and the second for 10.
  if (crawlerAnimCounter > 16) crawlerAnimCounter = 0;
  crawlerAnimCounter += 1;
  enemyHitFlash[i] -= 1;
  bool first = crawlerAnimCounter < 8;
  // Every shot mode other than 1 gets the laser pictures.
  int image = crawlerShotMode == 1 ? (first ? crawler1Image : crawler2Image)
                                   : (first ? laserCrawler1Image : laserCrawler2Image);
  DrawKindSprite(sx, sy, image, enemyX[i], enemyY[i], enemyAngle[i], 3, 1.0f, FlashTint(i));
  ResetDrawState();
  // Lowered twice: a hit tints a Crawler for half as long as the others.
  enemyHitFlash[i] -= 1;
  TestBody(KindBodyBox(Crawler, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestShots(Crawler, i, KindShotBox(Crawler, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateSpikyBall(float sx, float sy, int i) {
  Bounce(sx, sy, i, 3, enemyBounceDY[i]);
  // Lowered before drawing, so a flash set to 5 tints five frames, 4 down to 0. It then runs on
  // below zero, which FlashTint takes as no flash.
  enemyHitFlash[i] -= 1;
  DrawKindSprite(sx, sy, spikyBallImage, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(SpikyBall, i, KindShotBox(SpikyBall, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(SpikyBall, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateSpreader(float sx, float sy, int i) {
  // Turning 5 degrees per step closes a circle in 72 frames. At speed 0.5 and scale 1 that is 36
  // pixels round, so a Spreader stays close to where it began.
  enemySpreadAngle[i] += 5;
  enemyAngle[i] = enemySpreadAngle[i];
  enemyStep[i] = enemySpeed[i] * sx;
  enemyX[i] += enemyStep[i] * Cos(enemyAngle[i]);
  enemyY[i] += enemyStep[i] * Sin(enemyAngle[i]);
  enemySpreaderTimer[i] += 1;
  enemyHitFlash[i] -= 1;
  DrawKindSprite(1.5f * sx, 1.5f * sy, spreaderImage, enemyX[i], enemyY[i], enemySpreadAngle[i] - 90, 3, 1.0f,
                 FlashTint(i));
  ResetDrawState();
  TestShots(Spreader, i, KindShotBox(Spreader, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(Spreader, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateCircler(float sx, float sy, int i) {
  // Uses the shared wave value instead of the slot's speed, so all Circlers turn at one rate and
  // keep their spacing.
  enemyAngle[i] += waveSpeedKind16 * sx;
  enemyPhase[i] -= 5;
  // For this kind enemyStep holds the orbit radius; it is read here and must not be overwritten
  // with a step length.
  float r = enemyStep[i];
  enemyX[i] = 320 * sx + r * Cos(enemyAngle[i]);
  enemyY[i] = 240 * sy + r * Sin(enemyAngle[i]);
  enemyAuxX[i] = enemyX[i] + 15 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 15 * sx * Sin(enemyPhase[i]);
  enemyCirclerTimer[i] += 1;
  enemyHitFlash[i] -= 1;
  float facing = AngleBetween(enemyX[i], enemyY[i], playerX, playerY) - 90;
  DrawKindSprite(1.5f * sx, 1.5f * sy, orbiter1Image, enemyAuxX[i], enemyAuxY[i], facing, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestAtAux(Circler, i, sx, sy);
  return 0;
}

int UpdateStrafer(float sx, float sy, int i) {
  enemyPhase[i] -= 5;
  enemyAngle[i] = enemyY[i] > 240 * sx ? 270.0f : 90.0f;
  // Wraps before moving, so with speed 5 a Strafer reappears at 6.
  if (enemyX[i] >= 640 * sx) enemyX[i] = 1;
  enemyX[i] += enemySpeed[i];
  enemyAuxX[i] = enemyX[i] + 15 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 15 * sx * Sin(enemyPhase[i]);
  enemyStraferTimer[i] += 1;
  enemyHitFlash[i] -= 1;
  DrawKindSprite(1.5f * sx, 1.5f * sy, orbiter1Image, enemyAuxX[i], enemyAuxY[i], 0, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestAtAux(Strafer, i, sx, sy);
  return 0;
}

int UpdateAsteroid(float sx, float sy, int i) {
  Bounce(sx, sy, i, 2, enemyAsteroidDY[i]);
  enemyHitFlash[i] -= 1;
  DrawKindSprite(sx, sy, asteroid1Image, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(Asteroid, i, KindShotBox(Asteroid, enemyX[i], enemyY[i], sx, sy), sx, sy);
  float w = static_cast<float>(image_width(asteroid1Image));
  float h = static_cast<float>(image_height(asteroid1Image));
  // Only a scale of exactly 1 takes the first box; 1.01 already takes the second. The shot box
  // above still comes from the kind table.
  Box body = sx == 1.0f ? QuarterBodyBox(w, h, enemyX[i], enemyY[i], sx, sy)
                        : DividedBodyBox(w, h, 1.1f, 0.6f, enemyX[i], enemyY[i], sx, sy);
  TestBody(body, sx, sy);
  return 0;
}

int UpdateTwinBoss(float sx, float sy, int i) {
  BossHeading(sx, sy, i);
  // Two TwinBosses fill neighbouring slots and circle in opposite directions;
  // slot 0 has no neighbour before it.
  bool afterTwin = i > 0 && enemyKind[i - 1] == TwinBoss;
  enemyPhase[i] += afterTwin ? 3.0f : -3.0f;
  // A flat ellipse, 250 by 30, passed once in 120 frames.
  enemyAuxX[i] = enemyX[i] + 250 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 30 * sx * Sin(enemyPhase[i]);
  // Each TwinBoss advances the one shared pulse, so a pair moves it 0.04 a frame. The step is set
  // outright at both ends, not negated, so an overshoot cannot turn it back outward.
  twinBossPulse += twinBossPulseStep;
  if (twinBossPulse <= 0.1f) {
    twinBossPulseStep = 0.02f;
  } else if (twinBossPulse >= 1.5f) {
    twinBossPulseStep = -0.02f;
  }
  enemyScaleX[i] = twinBossPulse;
  enemyScaleY[i] = twinBossPulse;
  enemyTwinBossRingTimer[i] += 1;
  enemyTwinBossBurstTimer[i] += 1;
  DrawSprite(sx + enemyScaleX[i], sy + enemyScaleY[i], boss49Image, enemyAuxX[i], enemyAuxY[i], enemyAngle[i] - 90, 4,
             0.8f, 255, 255, 255);
  ResetDrawState();
  TestAtAux(TwinBoss, i, sx, sy);
  return 0;
}

int UpdateBigBoss(float sx, float sy, int i) {
  enemyPhase2[i] -= 5;
  enemyPhase[i] += 3;
  BossHeading(sx, sy, i);
  enemyAuxX[i] = enemyX[i] + 150 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 30 * sx * Sin(enemyPhase[i]);
  // The legs circle the body the opposite way to the body's own orbit. They are drawn first,
  // beneath it, and are not hit-tested: only the body's point is.
  enemyPartX[i] = enemyAuxX[i] + 15 * sx * Cos(enemyPhase2[i]);
  enemyPartY[i] = enemyAuxY[i] + 10 * sx * Sin(enemyPhase2[i]);
  enemyBigBossRingTimer[i] += 1;
  enemyBigBossFanTimer[i] += 1;
  DrawSprite(sx, sy, bossLegsImage, enemyPartX[i], enemyPartY[i] + 60, 0, 4, 0.8f, 255, 255, 255);
  DrawSprite(sx, sy, bigBossImage, enemyAuxX[i], enemyAuxY[i], 0, 3, 1.0f, 255, 255, 255);
  ResetDrawState();
  TestAtAux(BigBoss, i, sx, sy);
  return 0;
}
