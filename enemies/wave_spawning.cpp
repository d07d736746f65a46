/*
 * Fills the enemy slots at the start of a wave and moves the survivors to new places later on.
 * SpawnWave gives each active slot a random position and a heading, finds its kind from the wave's
 * counts, lets SetUpKind add what that kind needs, then resets the timers and shows the arrival
 * effect. ScatterEnemies reuses the same placing helpers but leaves kind and hit points alone. The
 * helpers write straight into the shared enemy arrays and often read what an earlier step stored
 * there, so position comes before anything derived from it. Coordinates are laid out for a 640 by
 * 480 field and stretched by sx and sy.
 */
#include "enemies/wave_spawning.h"

#include "enemies/kind_frame.h"

namespace {

float Cos(float deg) { return static_cast<float>(cos_degrees(deg)); }
float Sin(float deg) { return static_cast<float>(sin_degrees(deg)); }
int Rand(int a, int b) { return rand_int_range(a, b); }
int Trunc(float v) { return static_cast<int>(v); }

int ActiveEnemySlots() {
  // The clamp to 0..kEnemyPoolSize keeps the slot loops inside the enemy arrays whatever the
  // counter holds.
  if (enemySlotCount < 0) return 0;
  return enemySlotCount < kEnemyPoolSize ? enemySlotCount : kEnemyPoolSize;
}

int ActiveRescuables() {
  if (rescuableCount < 0) return 0;
  return rescuableCount < kRescuablePoolSize ? rescuableCount : kRescuablePoolSize;
}

// A random position that keeps clear of the cross through the screen centre,
// where the ship starts.
void PlaceOffCentre(int i, float sx, float sy) {
  enemyX[i] = static_cast<float>(Rand(20, Trunc(620 * sx)));
  enemyY[i] = static_cast<float>(Rand(20, Trunc(460 * sy)));
  // Each axis is tested alone, so an enemy high above the centre is still pushed out of the middle
  // column. At scale 1 a drawn x of 300 lies between 270 and 370 and becomes 200 or 400, while an
  // x of 250 stays.
  if (enemyX[i] > 270 * sx && enemyX[i] < 370 * sx) enemyX[i] = Rand(0, 1) == 0 ? 200 * sx : 400 * sx;
  if (enemyY[i] > 190 * sy && enemyY[i] < 290 * sy) enemyY[i] = Rand(0, 1) == 0 ? 130 * sy : 400 * sy;
}

float HeadingToCentreTurned(int i, float sx, float sy) { return AngleBetween(enemyX[i], enemyY[i], 320 * sx, 240 * sy) - 270; }

// rand(-bound, bound) with 0 replaced by 1.
float NonZeroDraw(float bound) {
  // The bound is cut to a whole number first: 2.7 draws from -2 to 2, and a bound of 0.6 leaves
  // only 0, which becomes 1.
  int b = Trunc(bound);
  int v = Rand(-b, b);
  return static_cast<float>(v == 0 ? 1 : v);
}

void AuxOnCircle(int i, float radius) {
  // Reads the slot's position and phase, so both must be final before the call.
  enemyAuxX[i] = enemyX[i] + radius * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + radius * Sin(enemyPhase[i]);
}

// A spawn draws the orbit angle before the phase, a scatter the phase first.
enum class OrbitDraws { AngleFirst, PhaseFirst };

void PlaceOnOrbit(int i, float sx, float sy, OrbitDraws order) {
  // The step is the orbit radius, 150 to 210 at scale 1. Both axes use this one sx-scaled radius,
  // so the orbit stays a circle on a stretched field: step 180 at angle 0 gives x 500, y 240. The
  // position from PlaceOffCentre is overwritten.
  enemyStep[i] = (180 + Rand(-30, 30)) * sx;
  if (order == OrbitDraws::AngleFirst) {
    enemyAngle[i] = static_cast<float>(Rand(0, 300));
    enemyPhase[i] = static_cast<float>(Rand(0, 359));
  } else {
    enemyPhase[i] = static_cast<float>(Rand(0, 359));
    enemyAngle[i] = static_cast<float>(Rand(0, 300));
  }
  enemyX[i] = 320 * sx + enemyStep[i] * Cos(enemyAngle[i]);
  enemyY[i] = 240 * sy + enemyStep[i] * Sin(enemyAngle[i]);
  AuxOnCircle(i, 15 * sx);
}

void PlaceStrafer(int i, float sx, float sy) {
  int speed = Rand(1, Trunc(waveSpeedKind19 * sx));
  // When the scaled wave speed truncates to 0 the range runs from 1 to 0, and a drawn 0 would
  // leave the slot without motion.
  enemySpeed[i] = static_cast<float>(speed == 0 ? 1 : speed);
  enemyY[i] = static_cast<float>(Rand(Trunc(50 * sx), Trunc(150 * sy)));
  enemyX[i] = static_cast<float>(Rand(10, Trunc(630 * sx)));
}

void PlaceTwinBoss(int i, float sx, float sy) {
  enemyPhase[i] = static_cast<float>(Rand(0, 359));
  enemyX[i] = 320 * sx;
  enemyY[i] = 100 * sy;
  // The second point lies on a flat ellipse around the first, 250 by 15 at scale 1. Phase 0 puts
  // it at 570, 100.
  enemyAuxX[i] = enemyX[i] + 250 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 15 * sx * Sin(enemyPhase[i]);
  enemyScaleX[i] = twinBossPulse;
  enemyScaleY[i] = twinBossPulse;
}

void PlaceBigBoss(int i, float sx, float sy) {
  enemyPhase2[i] = static_cast<float>(Rand(0, 359));
  enemyPhase[i] = static_cast<float>(Rand(0, 359));
  enemyX[i] = 320 * sx;
  enemyY[i] = 100 * sy;
  // Three points hang on one another: the aux point circles the body on a 150 by 30 ellipse, and
  // the part circles the aux point on a 15 by 5 one. They must be computed in this order. With
  // both phases 0 at scale 1, x runs 320, 470, 485.
  enemyAuxX[i] = enemyX[i] + 150 * sx * Cos(enemyPhase[i]);
  enemyAuxY[i] = enemyY[i] + 30 * sx * Sin(enemyPhase[i]);
  enemyPartX[i] = enemyAuxX[i] + 15 * sx * Cos(enemyPhase2[i]);
  enemyPartY[i] = enemyAuxY[i] + 5 * sx * Sin(enemyPhase2[i]);
}

void PutCrawlerOnEdge(int i, float sx, float sy, bool setFacing) {
  // Only the coordinate across the chosen edge is replaced; the other keeps its earlier random
  // value, which spreads crawlers along the edge. With setFacing, the angle points inward from
  // that edge, such as 0 at the left and 180 at the right.
  switch (Rand(1, 4)) {
    case 1:
      enemyX[i] = 15;
      if (setFacing) enemyAngle[i] = 0;
      break;
    case 2:
      enemyX[i] = 630 * sx;
      if (setFacing) enemyAngle[i] = 180;
      break;
    case 3:
      enemyY[i] = 15;
      if (setFacing) enemyAngle[i] = 90;
      break;
    default:
      enemyY[i] = 470 * sy;
      if (setFacing) enemyAngle[i] = 270;
      break;
  }
}

// A live rescuable of the wave, drawn at random; -1 when none is left.
int DrawLiveRescuable() {
  int count = ActiveRescuables();
  bool any = false;
  for (int r = 0; r < count; ++r) {
    if (rescuableAlive[r] == 1) {
      any = true;
      break;
    }
  }
  if (!any) return -1;
  // Redraws until a live index turns up, which gives every live rescuable the same chance. The
  // scan above has shown that one exists; without it an all-dead list would loop forever.
  for (;;) {
    int r = Rand(0, count - 1);
    if (rescuableAlive[r] == 1) return r;
  }
}

// The kind a slot takes: the first k with i below the running sum of counts.
int KindForSlot(int i) {
  int sum = 0;
  for (int k = kFirstEnemyKind; k <= kLastEnemyKind; ++k) {
    // With counts 3 and 2 for the first two kinds, slots 0 to 2 take the first and slots 3 and 4
    // the second. WaveCountOf must give a valid pointer for every kind in the range, as it is
    // dereferenced unchecked.
    sum += *WaveCountOf(k);
    if (i < sum) return k;
  }
  // No count covers this slot; SpawnWave takes 0 as the sign to skip SetUpKind.
  return 0;
}

void SetUpKind(int i, int kind, float sx, float sy) {
  const EnemyKindInfo& info = KindInfo(kind);
  enemyKind[i] = kind;
  enemyHitPoints[i] = KindSpawnHitPoints(kind, difficulty, gruntToughness);
  float* speed = WaveSpeedOf(kind);
  // A kind with no wave speed entry gets a null pointer and keeps the slot's old speed unless its
  // case below sets one.
  if (speed) enemySpeed[i] = info.speedScaled ? *speed * sx : *speed;
  switch (kind) {
    case Hunter: {
      // A wave without rescuables gives the Hunter none to chase: it takes
      // the ship instead of an index drawn from an empty range.
      int count = ActiveRescuables();
      if (count > 0) {
        int r = Rand(0, count - 1);
        enemyTargetRescuable[i] = r;
        enemyTargetX[i] = Trunc(rescuableX[r]);
        enemyTargetY[i] = Trunc(rescuableY[r]);
      } else {
        enemyTargetRescuable[i] = -1;
        enemyTargetX[i] = Trunc(playerX);
        enemyTargetY[i] = Trunc(playerY);
      }
      // Replaces the heading towards the centre, and so needs both the slot's position and the
      // target stored just above.
      enemyAngle[i] = AngleBetween(enemyX[i], enemyY[i], static_cast<float>(enemyTargetX[i]),
                                   static_cast<float>(enemyTargetY[i]));
      break;
    }
    case Crawler:
      PutCrawlerOnEdge(i, sx, sy, true);
      break;
    case SpikyBall:
      enemySpeed[i] = NonZeroDraw(waveSpeedKind6 * sx);
      enemyBounceDY[i] = NonZeroDraw(waveSpeedKind6 * sx);
      enemyAngle[i] = static_cast<float>(Rand(0, 359));
      break;
    case Gunner:
    case RingGunner:
    case TripleRing:
      enemyAngle[i] = 0;
      break;
    case Spinner:
      enemySpinAngle[i] = static_cast<float>(Rand(0, 359));
      break;
    case Spreader:
      enemySpreadAngle[i] = static_cast<float>(Rand(0, 359));
      break;
    case Circler:
      PlaceOnOrbit(i, sx, sy, OrbitDraws::AngleFirst);
      break;
    case Strafer:
      PlaceStrafer(i, sx, sy);
      enemyAngle[i] = 90;
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      AuxOnCircle(i, 15 * sx);
      break;
    case Asteroid: {
      float v = waveSpeedKind20 * sx;
      // The two signs are drawn separately, so an asteroid takes one of four diagonals at equal
      // speed: with v 2, for example, -2 across and 2 down.
      enemySpeed[i] = Rand(1, 2) == 1 ? -v : v;
      enemyAsteroidDY[i] = Rand(1, 2) == 1 ? -v : v;
      break;
    }
    case Wobbler:
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      AuxOnCircle(i, 15 * sx);
      break;
    case TwinBoss:
      enemySpeed[i] = 0;
      PlaceTwinBoss(i, sx, sy);
      break;
    case BigBoss:
      enemySpeed[i] = 0;
      PlaceBigBoss(i, sx, sy);
      break;
    default:
      break;
  }
  // From the second loop on, enemies gain half the difficulty as speed, so difficulty 4 adds 2.
  // The bosses are left out and keep the speed 0 set above. A loopSpeedCap of 0 means the kind has
  // no cap.
  if (loopLevel > 1 && kind != TwinBoss && kind != BigBoss) {
    enemySpeed[i] += static_cast<float>(difficulty / 2);
    if (info.loopSpeedCap > 0 && enemySpeed[i] > info.loopSpeedCap) enemySpeed[i] = info.loopSpeedCap;
  }
  // Stands after the loop bonus so that the bonus cannot lift this kind above 1.2.
  if (kind == Invincible && enemySpeed[i] > 1.2f) enemySpeed[i] = 1.2f;
}


void ArrivalEffect(int i, float sx, float sy) {
  if (shrapnelLevel > 0) {
    SpawnStars(sx, sy, enemyX[i], enemyY[i], 0.2f, 255, 100, 0, Emitter(), 50, 5 * sx);
    SpawnBurst(sx, sy, enemyX[i], enemyY[i], 0.2f, 255, 255, 80, Emitter());
  } else {
    SpawnBurst(sx, sy, enemyX[i], enemyY[i], 0.4f, 255, 255, 80, Emitter());
  }
}

}  // namespace

void ResetEnemyTimers(int i) {
  // The boss timers are not touched here. SpawnWave sets all four itself, while ScatterEnemies
  // sets only the TwinBoss pair.
  enemyHitFlash[i] = -1;
  enemyCrawlerTimer[i] = -1;
  enemyHeavyGunnerTimer[i] = -1;
  enemyGunnerTimer[i] = -1;
  enemyFourWayTimer[i] = -1;
  enemySpinnerTimer[i] = -1;
  enemyLauncherTimer[i] = -1;
  enemyThreeWayTimer[i] = -1;
  enemyDriftGeneratorTimer[i] = -1;
  enemyAimedGeneratorTimer[i] = -1;
  enemySpreaderTimer[i] = -1;
  enemyElectrodeTimer[i] = -1;
  // Random starting values keep a group of these enemies from counting in step.
  enemyCirclerTimer[i] = Rand(-255, -1);
  enemyRingGunnerTimer[i] = -1;
  enemyTripleRingTimer[i] = -1;
  enemyStraferTimer[i] = Rand(-255, -1);
}

int SpawnWave(float sx, float sy) {
  const int slots = ActiveEnemySlots();
  for (int i = 0; i < slots; ++i) {
    // Survival mode starts with only the first initialActiveEnemies slots alive; the rest are
    // still given a kind and position.
    enemyAlive[i] = survivalMode == 0 ? 1 : (i < initialActiveEnemies ? 1 : 0);
    // Position first, then heading, then SetUpKind: the Hunter and Wobbler cases read the
    // position, and several cases replace the heading.
    PlaceOffCentre(i, sx, sy);
    enemyAngle[i] = HeadingToCentreTurned(i, sx, sy);
    int kind = KindForSlot(i);
    if (kind != 0) SetUpKind(i, kind, sx, sy);
    ResetEnemyTimers(i);
    enemyTwinBossRingTimer[i] = -501;
    enemyTwinBossBurstTimer[i] = -1;
    enemyBigBossRingTimer[i] = -501;
    enemyBigBossFanTimer[i] = -1;
    ArrivalEffect(i, sx, sy);
  }
  return 0;
}

int ScatterEnemies(float sx, float sy) {
  const int slots = ActiveEnemySlots();
  for (int i = 0; i < slots; ++i) {
    if (enemyAlive[i] != 1) continue;
    const int kind = enemyKind[i];
    PlaceOffCentre(i, sx, sy);
    // A range test on the kind values, so it depends on the order in which the kinds are numbered.
    if (kind >= Grunt && kind <= Crawler) enemyAngle[i] = HeadingToCentreTurned(i, sx, sy);
    switch (kind) {
      case Circler:
        enemySpeed[i] = waveSpeedKind16 * sx;
        PlaceOnOrbit(i, sx, sy, OrbitDraws::PhaseFirst);
        break;
      case Strafer:
        PlaceStrafer(i, sx, sy);
        enemyAngle[i] = 0;
        enemyPhase[i] = static_cast<float>(Rand(0, 359));
        AuxOnCircle(i, 15 * sx);
        break;
      case Wobbler:
        enemyPhase[i] = static_cast<float>(Rand(0, 359));
        AuxOnCircle(i, 15 * sx);
        break;
      case TwinBoss:
        PlaceTwinBoss(i, sx, sy);
        break;
      case BigBoss:
        enemySpeed[i] = 0;
        PlaceBigBoss(i, sx, sy);
        break;
      default:
        break;
    }
    enemySpreadAngle[i] = static_cast<float>(Rand(0, 359));
    ResetEnemyTimers(i);
    // A coin toss picks which of the two TwinBoss timers starts far back at -501 and which at -1.
    // It is drawn for every kind, so the sequence of random numbers does not depend on the kind
    // here.
    if (Rand(0, 1) == 0) {
      enemyTwinBossRingTimer[i] = -501;
      enemyTwinBossBurstTimer[i] = -1;
    } else {
      enemyTwinBossRingTimer[i] = -1;
      enemyTwinBossBurstTimer[i] = -501;
    }
    if (survivalMode == 0) ArrivalEffect(i, sx, sy);
    // Skipped once every rescuable is rescued or lost; the slot then keeps its previous target
    // index.
    if (rescuedCount + rescuablesLost < rescuableCount) {
      // Ends even when the counters disagree with the alive flags.
      int r = DrawLiveRescuable();
      if (r >= 0) enemyTargetRescuable[i] = r;
    }
    if (kind == Crawler) PutCrawlerOnEdge(i, sx, sy, false);
  }
  return 0;
}
