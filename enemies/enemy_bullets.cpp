/*
 * Fires, moves, draws and frees the enemies' bullets, kept in global arrays with one row per enemy
 * slot. FireEnemyBullets compares the slot's timers with their intervals, and Fire takes a free
 * slot through TakeEnemyBulletSlot and stores an origin, a distance and an angle.
 * UpdateEnemyBullets grows the distance, turns the three values into a screen position, draws the
 * bullet and tests it against the player. PopEnemyBullets empties a row once the wave is cleared.
 */
#include "enemies/enemy_bullets.h"

#include "enemies/kind_frame.h"

// Bookkeeping that keeps the pass over the 1000 x 500 pool cheap. Only the
// functions here make bullets alive; everything else only frees them, so
// both values stay upper bounds: rowLive[i] on the live bullets of row i,
// rowEnd[i] on one past the highest live index. The pass visits live bullets
// in the same order as a full scan, stops a row once it has met rowLive
// live bullets, and rebuilds both exactly from what it saw.
namespace {

int rowLive[enemyPoolSize];
int rowEnd[enemyPoolSize];

float Cos(float deg) { return static_cast<float>(cos_degrees(deg)); }
float Sin(float deg) { return static_cast<float>(sin_degrees(deg)); }

void VolleySound() {
  if (soundOn == 1) {
    PlayEffectReplaced(enemyShotChannel, enemyShotSound);
    set_channel_volume(enemyShotChannel, 0.8f);
  }
}

void FiringSparks(float sx, float sy, float x, float y) {
  if (shrapnelLevel > 0) SpawnSparks(sx, sy, x, y, 0.2f, 200, 255, 0, Emitter(), 70, 3.5f);
}

// A new bullet of row i with its origin, distance and angle; -1 when the row
// is full (the rest of the volley is then not fired).
int Fire(int i, float x, float y, float distance, float angle) {
  int j = TakeEnemyBulletSlot(i);
  if (j < 0) return -1;
  // Accel, variant and type are not written here, so a reused slot still holds those of its last
  // bullet. Callers whose bullets depend on them set them after the call.
  enemyBulletOriginX[i][j] = x;
  enemyBulletOriginY[i][j] = y;
  enemyBulletDistance[i][j] = distance;
  enemyBulletAngle[i][j] = angle;
  return j;
}

// Ring of 19 bullets from the boss's body, 20 degrees apart (the first and the
// last share a direction).
void FireRing(int i, float sx, bool twinBoss) {
  for (int k = 0; k <= 18; ++k) {
    int j = Fire(i, enemyAuxX[i], enemyAuxY[i], 20 * sx, static_cast<float>(20 * k));
    if (j < 0) break;
    // The 1 must be written although it starts no acceleration: the slot may still hold a 2 from
    // an earlier bullet, which would speed this one up.
    if (twinBoss) {
      enemyBulletVariant[i][j] = 1;
    } else {
      enemyBulletType[i][j] = 1;
    }
  }
}

// Also works for the negative values the boss timers are set back to: -500 % 6 is -2, so no shot,
// while -498 % 6 is 0.
bool MultipleOf(int value, int step) { return value % step == 0; }

}  // namespace

int TakeEnemyBulletSlot(int i) {
  int (&alive)[enemyBulletCapacity] = enemyBulletAlive[i];
  if (rowLive[i] >= enemyBulletCapacity) {
    // The count may be stale after a clear; check for real before giving up.
    int live = 0;
    int end = 0;
    for (int j = 0; j < enemyBulletCapacity; ++j) {
      if (alive[j]) {
        ++live;
        end = j + 1;
      }
    }
    rowLive[i] = live;
    rowEnd[i] = end;
    if (live >= enemyBulletCapacity) return -1;
  }
  // Random probing ends only if the row has a free slot. It has one, because rowLive is never
  // below the real count and is under the capacity here. The fuller the row, the more draws it
  // takes.
  for (;;) {
    int j = rand_int_range(0, enemyBulletCapacity - 1);
    if (alive[j] == 0) {
      alive[j] = 1;
      rowLive[i] += 1;
      // With rowEnd at 5, taking slot 7 raises it to 8, while slot 2 leaves it at 5.
      if (j + 1 > rowEnd[i]) rowEnd[i] = j + 1;
      return j;
    }
  }
}

// A count left too low would do harm: UpdateEnemyBullets stops after rowLive live bullets and
// skips a row at 0, so the uncounted ones would hang unmoved.
void RecountEnemyBulletRows() {
  for (int i = 0; i < enemyPoolSize; ++i) {
    int live = 0;
    int end = 0;
    for (int j = 0; j < enemyBulletCapacity; ++j) {
      if (enemyBulletAlive[i][j]) {
        ++live;
        end = j + 1;
      }
    }
    rowLive[i] = live;
    rowEnd[i] = end;
  }
}

int EnemyBulletRowLiveCount(int i) { return rowLive[i]; }

// Compares timers and sets them back, but does not advance them. The boss and Electrode blocks
// look at their timers alone, not at the kind, and run before the shared test further down.
int FireEnemyBullets(float sx, float sy, int i) {
  const float x = enemyX[i];
  const float y = enemyY[i];
  const float heading = enemyAngle[i];

  // TwinBoss: ring phase and burst phase, each throwing the other back.
  int& ring22 = enemyTwinBossRingTimer[i];
  int& burst22 = enemyTwinBossBurstTimer[i];
  // Landing exactly on the interval holds bursts off by sending their timer to -500. Above it, a
  // ring leaves at each multiple of 50: with an interval of 200, at 250, 300 and so on.
  if (ring22 == ringIntervalKind22) {
    burst22 = -500;
  } else if (ring22 > ringIntervalKind22 && MultipleOf(ring22, 50)) {
    FireRing(i, sx, true);
    VolleySound();
  }
  // The burst takes its rhythm from the ring timer, not its own: as that climbs from -500, a shot
  // leaves at -498, -492 and so on.
  if (burst22 == burstIntervalKind22) {
    ring22 = -500;
  } else if (burst22 > burstIntervalKind22 && MultipleOf(ring22, 6)) {
    int j = Fire(i, enemyAuxX[i], enemyAuxY[i], 0, 90);
    if (j >= 0) {
      enemyBulletAccel[i][j] = 0;
      enemyBulletVariant[i][j] = 2;
    }
    VolleySound();
  }

  // BigBoss: aimed fan phase and spiralling ring phase.
  int& fan23 = enemyBigBossFanTimer[i];
  int& ring23 = enemyBigBossRingTimer[i];
  if (fan23 == fanIntervalKind23) {
    ring23 = -500;
  } else if (fan23 > fanIntervalKind23 && MultipleOf(ring23, 5)) {
    float a = AngleBetween(enemyAuxX[i], enemyAuxY[i], playerX, playerY);
    // The aimed shot comes first, so a nearly full row loses the side shots before it. With the
    // player at 90 degrees, the three leave at 90, 120 and 60.
    const float angles[3] = {a, a + 30, a - 30};
    for (float angle : angles) {
      int j = Fire(i, enemyAuxX[i], enemyAuxY[i], 0, angle);
      if (j < 0) break;
      enemyBulletAccel[i][j] = 0;
      enemyBulletType[i][j] = 2;
    }
    VolleySound();
  }
  if (ring23 == ringIntervalKind23) {
    fan23 = -500;
  } else if (ring23 > ringIntervalKind23 && MultipleOf(ring23, 20)) {
    FireRing(i, sx, false);
    VolleySound();
  }

  // Electrode: a burst of 21 short bolts in random directions.
  if (enemyElectrodeTimer[i] >= fireIntervalKind15) {
    // Set back before firing, so a burst cut short by a full row is lost, not delayed.
    enemyElectrodeTimer[i] = 0;
    for (int k = 0; k < 21; ++k) {
      if (Fire(i, x, y, 20 * sx, static_cast<float>(rand_int_range(0, 359))) < 0) break;
    }
    if (soundOn == 1) PlayEffectReplaced(electricChannel, electricSound);
    FiringSparks(sx, sy, x, y);
  }

  const bool due = enemyHeavyGunnerTimer[i] >= fireIntervalKind3 || enemyCrawlerTimer[i] >= fireIntervalKind5 ||
                   enemyGunnerTimer[i] >= fireIntervalKind7 || enemyFourWayTimer[i] >= fireIntervalKind8 ||
                   enemySpinnerTimer[i] >= fireIntervalKind9 || enemyThreeWayTimer[i] >= fireIntervalKind11 ||
                   enemySpreaderTimer[i] > fireIntervalKind14 || enemyCirclerTimer[i] >= fireIntervalKind16 ||
                   enemyRingGunnerTimer[i] >= fireIntervalKind17 || enemyTripleRingTimer[i] >= fireIntervalKind18 ||
                   enemyStraferTimer[i] >= fireIntervalKind19;
  if (!due) return 0;

  // The RingGunner and TripleRing timers are not reset here. They stay due and fire again on the
  // following calls until UpdateEnemyBullets clears them.
  enemyHeavyGunnerTimer[i] = 0;
  enemyCrawlerTimer[i] = 0;
  enemyGunnerTimer[i] = 0;
  enemyFourWayTimer[i] = 0;
  enemySpinnerTimer[i] = 0;
  enemyThreeWayTimer[i] = 0;
  enemySpreaderTimer[i] = 0;
  enemyCirclerTimer[i] = 0;
  enemyStraferTimer[i] = 0;
  VolleySound();
  const int kind = enemyKind[i];
  if (kind == Circler) FiringSparks(sx, sy, enemyAuxX[i], enemyAuxY[i]);

  switch (kind) {
    case Strafer: {
      int j = Fire(i, enemyAuxX[i], enemyAuxY[i], 0, heading);
      if (j >= 0) enemyBulletAccel[i][j] = 0;
      FiringSparks(sx, sy, x, y);
      break;
    }
    case Crawler:
      // Mode 2 gives the Crawler the five-bullet volley below; other modes give one bullet along
      // its heading.
      if (crawlerShotMode != 2) {
        Fire(i, x, y, 0, heading);
        break;
      }
      [[fallthrough]];
    case ThreeWay:
    case TripleRing: {
      // Three of the five share the +45 path.
      const float angles[5] = {heading, heading - 45, heading + 45, heading + 45, heading + 45};
      for (float angle : angles) {
        if (Fire(i, x, y, 20, angle) < 0) break;
      }
      FiringSparks(sx, sy, x, y);
      break;
    }
    case Spreader: {
      const float angles[5] = {heading, heading - 15, heading - 30, heading + 15, heading + 30};
      for (float angle : angles) {
        if (Fire(i, x, y, 20, angle) < 0) break;
      }
      FiringSparks(sx, sy, x, y);
      break;
    }
    case FourWay:
    case Spinner: {
      // FourWay fires at 0, 90, 180 and 270 degrees, while a Spinner turned to 30 fires at 30,
      // 120, 210 and 300.
      const float base = kind == Spinner ? enemySpinAngle[i] : 0.0f;
      for (int k = 0; k < 4; ++k) {
        if (Fire(i, x, y, 40, base + 90.0f * k) < 0) break;
      }
      FiringSparks(sx, sy, x, y);
      break;
    }
    case HeavyGunner:
    case Gunner:
    case Circler:
    case RingGunner:
      // The angle is taken once, at firing, so the bullet does not follow the player afterwards.
      Fire(i, x, y, 0, AngleBetween(x, y, playerX, playerY));
      break;
    default:
      break;
  }
  return 0;
}

int UpdateEnemyBullets(float sx, float sy, int i) {
  // One counter serves all rows and steps once per call, so once per slot rather than once per
  // frame.
  zapBoltAnimFrame += 1;
  if (zapBoltAnimFrame >= 30) zapBoltAnimFrame = 0;

  int expected = rowLive[i];
  if (expected > 0) {
    // Bullets hold no kind of their own: they move and look according to the slot's present kind,
    // even after the enemy has died.
    const int kind = enemyKind[i];
    const float step = enemyBulletSpeed * sx;
    const float right = 640 * sx;
    const float bottom = 480 * sy;
    int (&alive)[enemyBulletCapacity] = enemyBulletAlive[i];
    float(&dist)[enemyBulletCapacity] = enemyBulletDistance[i];
    float(&angle)[enemyBulletCapacity] = enemyBulletAngle[i];
    float(&bx)[enemyBulletCapacity] = enemyBulletX[i];
    float(&by)[enemyBulletCapacity] = enemyBulletY[i];
    float(&accel)[enemyBulletCapacity] = enemyBulletAccel[i];
    const int end = rowEnd[i] < enemyBulletCapacity ? rowEnd[i] : enemyBulletCapacity;
    int seen = 0;
    int stillLive = 0;
    int lastLive = -1;
    // With live bullets at 3 and 10, rowLive 2 and rowEnd 40, the loop ends right after 10 and
    // rowEnd becomes 11 if that bullet survives.
    for (int j = 0; j < end && seen < expected; ++j) {
      if (alive[j] == 0) continue;
      ++seen;
      // Electrode bolts take their step further down, after the position is computed; Strafer
      // bullets move by acceleration alone.
      if (kind != Electrode && kind != Strafer) dist[j] += step;
      if (kind == BigBoss && enemyBulletType[i][j] == 1) angle[j] += 0.5f;
      const bool accelerates = kind == Strafer || (kind == TwinBoss && enemyBulletVariant[i][j] == 2) ||
                               (kind == BigBoss && enemyBulletType[i][j] == 2);
      if (accelerates) {
        // Accel grows before it is used, so the first three passes add 0.03, 0.06 and 0.09, times
        // sx, to the distance.
        accel[j] += 0.03f;
        dist[j] += accel[j] * sx;
      }
      const float c = Cos(angle[j]);
      const float s = Sin(angle[j]);
      // The position is rebuilt from the origin on each pass, not moved from the last one, so
      // changing the angle swings a BigBoss ring bullet around its origin into a spiral.
      bx[j] = enemyBulletOriginX[i][j] + dist[j] * c;
      by[j] = enemyBulletOriginY[i][j] + dist[j] * s;
      const float x = bx[j];
      const float y = by[j];
      if (x > right || x < 0 || y > bottom || y < 0) {
        // The freed bullet still runs through the drawing and hit test below in this pass; the
        // check at the end of the loop leaves it out of the count.
        alive[j] = 0;
        accel[j] = 0;
        if (shrapnelLevel > 0) SpawnSparks(sx, sy, x, y, 0.2f, 255, 255, 0, Emitter(), 20, 5 * sx);
      }
      if (kind == FourWay) {
        DrawSprite(sx, sy, rocketImage, x, y, angle[j] + 90, 3, 0.9f, 255, 255, 255);
        float q = image_height(rocketImage) * sx / 4;
        HitPlayerWithBox(sx, sy, x - q, y - q, q, q);
      } else if (kind == Electrode) {
        dist[j] += step;
        if (dist[j] >= 150 * sx) alive[j] = 0;
        if (zapBoltAnimFrame < 16) {
          DrawSprite(sx, sy, zapImage, x, y, angle[j], 4, (200 - dist[j]) / 100, 255, 255, 255);
        } else {
          DrawSprite(sx, sy, zap2Image, x, y, angle[j], 4, (120 - dist[j]) / 100, 255, 255, 255);
        }
        // Bolts hit only up to 100 * sx but stay alive until 150 * sx, so the last stretch is
        // harmless.
        if (dist[j] <= 100 * sx) {
          float q = image_height(zapImage) * sx / 4;
          HitPlayerWithBox(sx, sy, x - q, y - q, q, q);
        }
      } else if (kind == Circler || kind == Strafer || (kind == TwinBoss && enemyBulletVariant[i][j] == 2) ||
                 (kind == BigBoss && enemyBulletType[i][j] == 2)) {
        DrawSprite(0.3f * sx, 0.3f * sy, blob4Image, x, y, angle[j], 4, 0.9f, 255, 255, 255);
        // Sized from blobImage, not from the blob4Image drawn above, so a new picture there leaves
        // the hit box as it is.
        float q = image_height(blobImage) * 0.4f * sx / 4;
        HitPlayerWithBox(sx, sy, x - q, y - q, q, q);
      } else if (kind == RingGunner || kind == TripleRing) {
        // Ends the run of shots that FireEnemyBullets leaves open. If the timer rises by one per
        // frame from an interval of 100, RingGunner fires at 100 to 106 and is cleared at 106;
        // TripleRing, cleared one past its interval, fires twice.
        if (kind == RingGunner && enemyRingGunnerTimer[i] >= fireIntervalKind17 + 6) enemyRingGunnerTimer[i] = 0;
        if (kind == TripleRing && enemyTripleRingTimer[i] >= fireIntervalKind18 + 1) enemyTripleRingTimer[i] = 0;
        DrawSprite(0.35f * sx, 0.35f * sy, ringShotImage, x, y, angle[j], 4, 0.9f, 255, 255, 255);
        float q = image_height(blobImage) * 0.4f * sx / 4;
        HitPlayerWithBox(sx, sy, x - q, y - q, q, q);
      } else {
        DrawSprite(sx, sy, baddieBulletImage, x, y, angle[j], 4, 0.9f, 255, 255, 0);
        float q = image_height(baddieBulletImage) * sx / 4;
        HitPlayerWithBox(sx, sy, x - q, y - q, q, q);
      }
      // Counted last, after the edge test and the bolt's range limit have had their chance to free
      // the bullet.
      if (alive[j]) {
        ++stillLive;
        lastLive = j;
      }
    }
    rowLive[i] = stillLive;
    rowEnd[i] = lastLive + 1;
  }

  // One pop per frame while the wave is cleared (the pop frees the whole row).
  if (waveCleared == 1) PopEnemyBullets(i, sx, sy);
  return 0;
}

// Stopping at rowEnd misses no bullet, since none lives at or past it. Accel keeps its old value
// here, which is why shots that accelerate start by zeroing it.
int PopEnemyBullets(int i, float sx, float sy) {
  const int end = rowEnd[i] < enemyBulletCapacity ? rowEnd[i] : enemyBulletCapacity;
  for (int j = 0; j < end; ++j) {
    if (enemyBulletAlive[i][j] == 1) {
      SpawnBurst(sx, sy, enemyBulletX[i][j], enemyBulletY[i][j], 0.2f, 255, 255, 80, Emitter());
      enemyBulletAlive[i][j] = 0;
    }
  }
  rowLive[i] = 0;
  rowEnd[i] = 0;
  return 0;
}
