/*
 * Draws the enemy pool and its bullets where they stand, and separately pushes overlapping enemies
 * apart. DrawEnemiesFrozen walks the used slots and, for each live one, draws the body by kind and
 * then its bullet row. No base position moves, but poses are not read-only: many kinds store a
 * fresh angle toward the ship, and the two bosses store new part positions. CollideAsteroidEnemies
 * is the pass that does change positions and speeds. Both share the slot limit from
 * ActiveEnemySlots and the global enemy arrays.
 */
#include "enemies/frozen_drawing.h"

#include "enemies/enemy_bullets.h"
#include "enemies/kind_frame.h"

namespace {

float Cos(float deg) { return static_cast<float>(cos_degrees(deg)); }
float Sin(float deg) { return static_cast<float>(sin_degrees(deg)); }

// Clamps the slot count to 0 through kEnemyPoolSize, so a negative or oversized enemySlotCount
// cannot send the loops outside the enemy arrays.
int ActiveEnemySlots() {
  if (enemySlotCount < 0) return 0;
  return enemySlotCount < kEnemyPoolSize ? enemySlotCount : kEnemyPoolSize;
}

float TowardShip(int i) { return AngleBetween(enemyX[i], enemyY[i], playerX, playerY); }

void White(float sx, float sy, int image, float x, float y, float rotation) {
  DrawSprite(sx, sy, image, x, y, rotation, 3, 1.0f, 255, 255, 255);
}

// Poses one enemy by kind. The stored angle takes 90 off where the sprite follows its heading;
// kinds drawn with rotation 0 stay upright even when their angle is updated.
void DrawFrozenEnemy(float sx, float sy, int i) {
  const float x = enemyX[i];
  const float y = enemyY[i];
  switch (enemyKind[i]) {
    case Grunt: {
      enemyAngle[i] = TowardShip(i);
      float f = 1.0f;
      // These two images are drawn at a quarter and at half scale, the same factors UpdateGrunt
      // uses, so the sprite keeps its size when the wave starts moving.
      if (currentGruntImage == grunt12Image || currentGruntImage == grunt14Image) {
        ResetDrawState();
        f = currentGruntImage == grunt12Image ? 0.25f : 0.5f;
      }
      White(f * sx, f * sy, currentGruntImage, x, y, enemyAngle[i] - 90);
      break;
    }
    case Hunter: {
      int r = enemyTargetRescuable[i];
      // The index may be negative or left from another wave, so it is range-checked before
      // rescuableAlive is read. A live target uses the stored enemyTargetX and enemyTargetY, which
      // UpdateHunter refreshes; otherwise the pose faces the ship.
      bool chasing = r >= 0 && r < rescuableCount && r < kRescuablePoolSize && rescuableAlive[r] == 1;
      enemyAngle[i] = chasing ? AngleBetween(x, y, static_cast<float>(enemyTargetX[i]),
                                             static_cast<float>(enemyTargetY[i]))
                              : TowardShip(i);
      // The glow goes down first so that the sprite lands on top of it.
      DrawSprite(0.6f * sx, 0.6f * sy, blobImage, x, y, enemyAngle[i] - 90, 4, 0.5f, 255, 255, 255);
      White(0.5f * sx, 0.5f * sy, grunt8Image, x, y, enemyAngle[i] - 90);
      break;
    }
    case HeavyGunner:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, grunt3Image, x, y, enemyAngle[i] - 90);
      break;
    case Invincible:
      // The glow takes the angle stored before this call, because the new aim is computed after
      // it.
      DrawSprite(0.6f * sx, 0.6f * sy, blobImage, x, y, enemyAngle[i] - 90, 4, 0.5f, 255, 255, 255);
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, invincibleImage, x, y, 0);
      break;
    case Crawler:
      White(sx, sy, crawlerShotMode == 1 ? crawler1Image : laserCrawler1Image, x, y, enemyAngle[i]);
      break;
    case SpikyBall:
      White(sx, sy, spikyBallImage, x, y, enemyAngle[i]);
      break;
    case Gunner:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, grunt4Image, x, y, enemyAngle[i] - 90);
      break;
    case FourWay:
      enemyAngle[i] = 0;
      White(sx, sy, fourwayImage, x, y, 0);
      break;
    case Spinner:
      White(sx, sy, spinnerImage, x, y, 0);
      break;
    case Launcher:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, invLauncherImage, x, y, enemyAngle[i] - 90);
      break;
    case ThreeWay:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, threewayImage, x, y, enemyAngle[i] - 90);
      break;
    case DriftGenerator:
    case AimedGenerator:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, generatorImage, x, y, 0);
      break;
    case Spreader:
      enemyAngle[i] = enemySpreadAngle[i];
      White(1.5f * sx, 1.5f * sy, spreaderImage, x, y, enemySpreadAngle[i] - 90);
      break;
    case Electrode:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, electrode1Image, x, y, enemyAngle[i] - 90);
      break;
    case Circler:
      // Drawn at the auxiliary position, not at enemyX and enemyY. The aim is used for the
      // rotation only and is not stored.
      White(1.5f * sx, 1.5f * sy, orbiter1Image, enemyAuxX[i], enemyAuxY[i], TowardShip(i) - 90);
      break;
    case RingGunner:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, orbiter2Image, x, y, enemyAngle[i] - 90);
      break;
    case TripleRing:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, tripleRingImage, x, y, enemyAngle[i] - 90);
      break;
    case Strafer:
      White(1.5f * sx, 1.5f * sy, orbiter1Image, enemyAuxX[i], enemyAuxY[i], 0);
      break;
    case Asteroid:
      White(sx, sy, asteroid1Image, x, y, enemyAngle[i] - 90);
      break;
    case Wobbler:
      enemyAngle[i] = TowardShip(i);
      White(sx, sy, currentWobblerImage, enemyAuxX[i], enemyAuxY[i], enemyAngle[i] - 90);
      break;
    case TwinBoss:
      // The pulse is one shared value, so it advances once per live TwinBoss per call. It climbs
      // by 0.02 until it reaches 1.5, then falls until it is at or under 0.1.
      twinBossPulse += twinBossPulseStep;
      if (twinBossPulse <= 0.1f) {
        twinBossPulseStep = 0.02f;
      } else if (twinBossPulse >= 1.5f) {
        twinBossPulseStep = -0.02f;
      }
      // The body sits on an ellipse around the base point, 250 wide and 15 high at scale 1. The
      // phase is not advanced here, so repeated calls give the same place; phase 0 puts it at x +
      // 250, y.
      enemyAuxX[i] = x + 250 * sx * Cos(enemyPhase[i]);
      enemyAuxY[i] = y + 15 * sx * Sin(enemyPhase[i]);
      enemyAngle[i] = AngleBetween(enemyAuxX[i], enemyAuxY[i], 320 * sx, 240 * sy);
      // The per-enemy scale is added to the screen scale, not multiplied: 0.5 at scale 1 draws at
      // 1.5.
      DrawSprite(enemyScaleX[i] + sx, enemyScaleY[i] + sy, boss49Image, enemyAuxX[i], enemyAuxY[i],
                 enemyAngle[i] - 90, 4, 0.8f, 255, 255, 255);
      break;
    case BigBoss:
      // The legs are placed from the auxiliary position left by the previous call, because that
      // position is recomputed two lines further down. Swapping the order would attach them to the
      // new one.
      enemyPartX[i] = enemyAuxX[i] + 15 * sx * Cos(enemyPhase2[i]);
      enemyPartY[i] = enemyAuxY[i] + 10 * sx * Sin(enemyPhase2[i]);
      enemyAuxX[i] = x + 150 * sx * Cos(enemyPhase[i]);
      enemyAuxY[i] = y + 30 * sx * Sin(enemyPhase[i]);
      enemyAngle[i] = AngleBetween(enemyAuxX[i], enemyAuxY[i], 320 * sx, 240 * sy);
      DrawSprite(sx, sy, bossLegsImage, enemyPartX[i], enemyPartY[i] + 60, 0, 4, 0.8f, 255, 255, 255);
      White(sx, sy, bigBossImage, enemyAuxX[i], enemyAuxY[i], 0);
      break;
    default:
      break;
  }
}

void DrawFrozenBullets(float sx, float sy, int i) {
  // Skips the scan over the full bullet capacity for rows with nothing alive.
  if (EnemyBulletRowLiveCount(i) == 0) return;
  const int kind = enemyKind[i];
  for (int j = 0; j < enemyBulletCapacity; ++j) {
    if (enemyBulletAlive[i][j] != 1) continue;
    const float x = enemyBulletX[i][j];
    const float y = enemyBulletY[i][j];
    const float a = enemyBulletAngle[i][j];
    if (kind == FourWay) {
      DrawSprite(sx, sy, rocketImage, x, y, a + 90, 3, 0.9f, 255, 255, 255);
    } else if (kind == Electrode) {
      const float d = enemyBulletDistance[i][j];
      if (zapBoltAnimFrame < 8) {
        // The value passed falls with the distance stored for the bolt: at distance 150 it is (200
        // - 150) / 100 = 0.5. The other animation half starts from 120, so it reaches zero sooner.
        DrawSprite(sx, sy, zapImage, x, y, a, 4, (200 - d) / 100, 255, 255, 255);
      } else {
        DrawSprite(sx, sy, zap2Image, x, y, a, 4, (120 - d) / 100, 255, 255, 255);
      }
    } else if (kind == Circler || kind == Strafer || (kind == TwinBoss && enemyBulletVariant[i][j] == 2)) {
      DrawSprite(0.3f * sx, 0.3f * sy, blob4Image, x, y, a, 4, 0.9f, 255, 255, 255);
    } else if (kind == RingGunner || kind == TripleRing) {
      DrawSprite(0.35f * sx, 0.35f * sy, ringShotImage, x, y, a, 4, 0.9f, 255, 255, 255);
    } else {
      DrawSprite(sx, sy, baddieBulletImage, x, y, a, 4, 0.9f, 255, 255, 0);
    }
  }
}

struct IntBox {
  int x, y, w, h;
};

// Builds the asteroid hit box as integers cut toward zero. At scale 1 a 40 by 40 image at (100,
// 100) gives the corner (90, 90), width 13 and height 20. The choice of formula looks at sx alone,
// by exact comparison with 1.
IntBox AsteroidBox(int i, float sx, float sy, float w, float h) {
  if (sx == 1.0f) {
    return {static_cast<int>(enemyX[i] - w / (4 * sx)), static_cast<int>(enemyY[i] - h / (4 * sy)),
            static_cast<int>(w / (3 * sx)), static_cast<int>(h / (2 * sy))};
  }
  return {static_cast<int>(enemyX[i] - w / (1.1f * sx)), static_cast<int>(enemyY[i] - h / (1.1f * sy)),
          static_cast<int>(w / (0.6f * sx)), static_cast<int>(h / (0.6f * sy))};
}

bool Overlap(const IntBox& a, const IntBox& b) { return RectsOverlap(a.x, a.y, a.w, a.h, b.x, b.y, b.w, b.h) == 1; }

// A fixed box of 20 by 20 around the enemy's point, independent of its image and of the screen
// scale.
IntBox Small(int i) {
  return {static_cast<int>(enemyX[i] - 10), static_cast<int>(enemyY[i] - 10), 20, 20};
}

}  // namespace

int DrawEnemiesFrozen(float sx, float sy) {
  const int slots = ActiveEnemySlots();
  for (int i = 0; i < slots; ++i) {
    if (enemyAlive[i] != 1) continue;
    DrawFrozenEnemy(sx, sy, i);
    DrawFrozenBullets(sx, sy, i);
  }
  ResetDrawState();
  return 0;
}

int CollideAsteroidEnemies(float sx, float sy) {
  const int slots = ActiveEnemySlots();
  const float right = 640 * sx;
  const float bottom = 480 * sy;
  // With j below i, each pair of live enemies is handled once per call. Slot 0 never takes the
  // role of i, so it is moved only as the partner in an asteroid pair.
  for (int i = 1; i < slots; ++i) {
    if (enemyAlive[i] != 1) continue;
    for (int j = 0; j < i; ++j) {
      if (enemyAlive[j] != 1) continue;
      const int ki = enemyKind[i];
      const int kj = enemyKind[j];
      if (ki == Asteroid && kj == Asteroid) {
        const float w = static_cast<float>(image_width(asteroid1Image));
        const float h = static_cast<float>(image_height(asteroid1Image));
        if (Overlap(AsteroidBox(i, sx, sy, w, h), AsteroidBox(j, sx, sy, w, h))) {
          if (soundOn == 1) PlayEffectKept(explosionChannel, explosionSound);
          const float push = 5 * sx;
          // The pair is separated along x only, 5 units each at scale 1, and both speeds change
          // sign. With equal x values the else branch sends i to the left.
          if (enemyX[i] > enemyX[j]) {
            enemyX[i] += push;
            enemyX[j] -= push;
          } else {
            enemyX[i] -= push;
            enemyX[j] += push;
          }
          enemySpeed[i] = -enemySpeed[i];
          enemySpeed[j] = -enemySpeed[j];
        }
        // Asteroid pairs skip both the nudge and the edge clamp below.
        continue;
      }
      const bool nudgeable = ki != Crawler && ki != Strafer && kj != Crawler && kj != Strafer;
      if (nudgeable && Overlap(Small(i), Small(j))) {
        // Only i moves, by its own speed on each axis. With a speed of 2, an enemy at x 100 and
        // the ship at 200, it steps to 98, away from the ship.
        enemyX[i] += enemyX[i] < playerX ? -enemySpeed[i] : enemySpeed[i];
        enemyY[i] += enemyY[i] < playerY ? -enemySpeed[i] : enemySpeed[i];
      }
      // The clamp sits inside the pair loop, so it runs for i only when a lower slot is alive.
      // Survival mode leaves positions unbounded here, and a Strafer may stay beyond the right
      // edge.
      if (survivalMode == 0) {
        if (enemyX[i] > right && ki != Strafer) enemyX[i] = right;
        if (enemyX[i] < 0) enemyX[i] = 0;
        if (enemyY[i] > bottom) enemyY[i] = bottom;
        if (enemyY[i] < 0) enemyY[i] = 0;
      }
    }
  }
  return 0;
}
