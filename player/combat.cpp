// The combat rules shared by every enemy kind and hazard: the ship's hit
// test, the player's shots against an enemy, enemies against rescuables, the
// drops of killed enemies, and the spawners of launched shots, edge enemies
// and asteroids. Every random free-slot search ends: a full pool skips the
// spawn.
#include "player/combat.h"

#include "enemies/wave_spawning.h"

#include "platform/platform.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/int_range.h"
#include "startup/pools.h"

namespace {

// Enemy kind numbers that the rules below name; every other kind appears as a bare number in the
// switches, so renumbering a kind means checking each switch as well as these constants.
constexpr int kInvincible = 4;
constexpr int kHunter = 2;
constexpr int kAsteroid = 20;


// A float position or size truncated toward zero into a box value; values
// beyond the int range (a runaway enemy) are held at its ends.
int BoxValue(float v) {
  // Only NaN differs from itself, so this catches it before the range tests, which it would slip
  // through, and the cast, which is undefined for it.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31, so anything that passes both tests fits the cast.
  // The low end is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
  if (v >= 2147483520.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(v);
}

// Draws slots of 0..count-1 until a live rescuable comes up; -1 without
// drawing when none is alive, so the search always ends.
int ProbeLiveRescuable(int count) {
  // The scan comes first because the loop below could not end without a live rescuable. It also
  // covers a count of 0, for which the draw would have the empty range 0..-1. The count must not
  // exceed the pool size; HitRescuablesWithEnemy clamps it before calling.
  bool any = false;
  for (int r = 0; r < count; ++r) any = any || rescuableAlive[r] == 1;
  if (!any) return -1;
  int t;
  do {
    t = rand_int_range(0, count - 1);
  } while (rescuableAlive[t] != 1);
  return t;
}

// Guards the entry points that take an enemy slot from outside; an index out of range makes them
// return 0 before any array is touched.
bool ValidEnemy(int i) { return i >= 0 && i < enemyPoolSize; }

int Rand(int a, int b) { return rand_int_range(a, b); }

// Only the kinds listed keep their place when shot. A new kind is pushed back by default and has
// to be added here to stand still.
bool KnockedBack(int kind) {
  switch (kind) {
    case 5: case 14: case 16: case 19: case 20: case 22: case 23: return false;
    default: return true;
  }
}

// Picks where the feedback of a hit or kill appears. For kinds 22 and 23 it is the auxiliary
// point, which SetUpEdgeKind puts up to 250 scaled pixels from the main position of kind 22, so
// effects at enemyX would show in the wrong place.
void EffectPoint(int i, float& x, float& y) {
  int k = enemyKind[i];
  if (k == 22 || k == 23) {
    x = enemyAuxX[i];
    y = enemyAuxY[i];
  } else {
    x = enemyX[i];
    y = enemyY[i];
  }
}

// Books a kill in one go: asteroid split, drop, freed slot, counters, then effects. The kind is
// read once at the start, and the position is still read from the slot after its alive flag is
// cleared, so nothing that could refill the slot may be put in between.
void KillEnemy(float burstScale, float scaleX, float scaleY, int points, int i) {
  int k = enemyKind[i];
  AddClamped(shotHitsThisLife, 1);
  if (k == kAsteroid) {
    for (int n = 0; n < 3; ++n) SpawnMediumAsteroid(enemyX[i], enemyY[i]);
  }
  // Survival has no drops: its kills feed survivalKills and a "Kills +" popup instead of power-ups
  // and a points popup.
  if (survivalMode == 0) DropPowerUpForKind(scaleX, scaleY, i);
  enemyAlive[i] = 0;
  // The cast comes first so that the whole product is worked out in 64 bits. With 50 points,
  // multiplier 4 and difficulty 2 the kill is worth 400, and the popup below shows that same
  // figure.
  long long gained = static_cast<long long>(points) * multiplier * difficulty;
  AddClamped(score, gained);
  // One kill counts as many times as the multiplier in survivalKills but once in chainKills.
  // Invincibles are left out of waveKills, so killing one does not move that count.
  AddClamped(survivalKills, multiplier);
  AddClamped(chainKills, 1);
  if (k != kInvincible) AddClamped(waveKills, 1);

  float x, y;
  EffectPoint(i, x, y);
  int emitter = Rand(0, 999);
  SpawnBurst(scaleX, scaleY, x, y, burstScale, 255, 255, 255, emitter);
  if (survivalMode == 0) {
    AddMessageAt("+" + string_from_int(gained), BoxValue(x), BoxValue(y));
  } else {
    AddMessageAt("Kills +" + string_from_int(multiplier), BoxValue(enemyX[i]), BoxValue(enemyY[i]));
  }
  if (shrapnelLevel > 0) {
    emitter = Rand(0, 999);
    SpawnSparks(scaleX, scaleY, x, y, 1.0f, 255, 255, 255, emitter, 99, 5.0f * scaleX);
  }
  int n = Rand(1, 3);
  PlayEffectKept(zapChannel, n == 1 ? zapSound : n == 2 ? zap2Sound : zap3Sound);
}

// Handles a hit the enemy survives. The score gained is multiplier times difficulty, so 8 at
// multiplier 4 and difficulty 2, while the popup shows the multiplier alone. Only centre shots
// raise a popup; side shots score and flash without one.
void HitEnemy(float scaleX, float scaleY, int hitSound, int i, bool centreShot) {
  int k = enemyKind[i];
  if (k != kInvincible) AddClamped(shotHitsThisLife, 1);
  enemyHitFlash[i] = 10;
  AddClamped(score, static_cast<long long>(multiplier) * difficulty);
  float x, y;
  EffectPoint(i, x, y);
  int emitter = Rand(0, 999);
  SpawnBurst(scaleX, scaleY, x, y, 0.2f, 255, 255, 255, emitter);
  if (centreShot) AddMessageAt(string_from_int(multiplier), BoxValue(x), BoxValue(y));
  if (shrapnelLevel > 0) {
    emitter = Rand(0, 999);
    SpawnSparks(scaleX, scaleY, x, y, 1.0f, 255, 255, 255, emitter, 99, 5.0f * scaleX);
  }
  PlayEffectKept(hitChannel, hitSound);
}

// One shot of a slot against the enemy box; the shot's alive flag is passed
// so a plain hit can free it.
void TestShot(float burstScale, float scaleX, float scaleY, int points, int hitSound, int boxX, int boxY, int boxW,
              int boxH, int i, int& alive, float shotX, float shotY, bool centreShot) {
  if (alive != 1) return;
  const int h = image_height(bulletImage);
  int sx = BoxValue(shotX - static_cast<float>(h) * scaleX / 3.0f);
  int sy = BoxValue(shotY - static_cast<float>(h) * scaleX / 3.0f);
  int sw = BoxValue(static_cast<float>(h / 3) * scaleX);
  int sh = BoxValue(static_cast<float>(h / 3) * scaleY);
  if (!RectsOverlap(sx, sy, sw, sh, boxX, boxY, boxW, boxH)) return;

  // The push comes before the damage, so the effects of KillEnemy and HitEnemy appear at the moved
  // position, except for the kinds that stay put.
  int k = enemyKind[i];
  if (KnockedBack(k)) {
    // Moves the enemy along its own heading by its step less 7 scaled pixels. With a step of 2 at
    // scale 1 that is -5, five pixels backwards; a step above 7 would still carry it forwards.
    enemyX[i] += (enemyStep[i] - 7.0f * scaleX) * static_cast<float>(cos_degrees(enemyAngle[i]));
    enemyY[i] += (enemyStep[i] - 7.0f * scaleY) * static_cast<float>(sin_degrees(enemyAngle[i]));
  }
  // A laser shot does 5 damage and stays alive, so it can go on to hit other enemies, or this one
  // again in a later call. An ordinary shot does 1 and is used up by the first box it meets.
  int damage = laserActive == 1 ? 5 : 1;
  if (laserActive != 1) alive = 0;
  // A centre shot takes no hit points from an Invincible but is still used up and still gives the
  // hit feedback; side shots do wear it down. The subtraction is done in 64 bits and then held to
  // the int range.
  if (!(centreShot && k == kInvincible)) enemyHitPoints[i] = ClampToInt(static_cast<long long>(enemyHitPoints[i]) - damage);
  if (enemyHitPoints[i] <= 0) {
    KillEnemy(burstScale, scaleX, scaleY, points, i);
  } else {
    HitEnemy(scaleX, scaleY, hitSound, i, centreShot);
  }
}

// Red feedback for a lost rescuable, placed at the enemy that caught it and not at the rescuable
// itself.
void RedLoss(float scaleX, float scaleY, int i) {
  if (shrapnelLevel > 0) {
    int emitter = Rand(0, 999);
    SpawnSparks(scaleX, scaleY, enemyX[i], enemyY[i], 1.0f, 255, 0, 0, emitter, 50, 5.0f * scaleX);
  }
  int emitter = Rand(0, 999);
  SpawnBurst(scaleX, scaleY, enemyX[i], enemyY[i], 0.2f, 255, 0, 0, emitter);
}

// The type roll of a drop with bounds B1 and B2 (r = 30 gives invincibility).
int RollType(int b1, int b2, bool invincibilityAllowed) {
  // The bounds are tested from the top, so b1 must be above b2 or type 2 could not come up. With
  // 25 and 22, rolls 25 to 29 give type 1, 22 to 24 type 2 and 0 to 21 type 0.
  int r = Rand(0, 30);
  if (r == 30) {
    if (invincibilityAllowed) powerUpTypeRoll = 3;
  } else if (r >= b1) {
    powerUpTypeRoll = 1;
  } else if (r >= b2) {
    powerUpTypeRoll = 2;
  } else {
    powerUpTypeRoll = 0;
  }
  return powerUpTypeRoll;
}

void Drop(int i, int type) {
  int x = BoxValue(enemyX[i]);
  int y = BoxValue(enemyY[i]);
  // The two draws are separate statements because C++ leaves the order of evaluating call
  // arguments open; drawn inside the call, dx and dy could swap their random numbers.
  int dx = Rand(-3, 3);
  int dy = Rand(-3, 3);
  SpawnPowerUp(x, y, dx, dy, type);
}

void ChanceDrop(int i, int bound, int b1, int b2, bool invincibilityAllowed = true) {
  // The drop goes ahead only when the roll is above the bound: a bound of 48 leaves 49 and 50, a
  // bound of 45 leaves 46 to 50. A higher bound therefore means a rarer drop, and the type is
  // rolled only once a drop is certain.
  int c = Rand(0, 50);
  if (c <= bound) return;
  int type = RollType(b1, b2, invincibilityAllowed);
  Drop(i, type);
}

float KindSpeed(int kind) {
  switch (kind) {
    case 1: return waveSpeedKind1;   case 2: return waveSpeedKind2;   case 3: return waveSpeedKind3;
    case 4: return waveSpeedKind4;   case 5: return waveSpeedKind5;   case 6: return waveSpeedKind6;
    case 7: return waveSpeedKind7;   case 8: return waveSpeedKind8;   case 9: return waveSpeedKind9;
    case 10: return waveSpeedKind10; case 11: return waveSpeedKind11; case 12: return waveSpeedKind12;
    case 13: return waveSpeedKind13; case 14: return waveSpeedKind14; case 15: return waveSpeedKind15;
    case 16: return waveSpeedKind16; case 17: return waveSpeedKind17; case 18: return waveSpeedKind18;
    case 19: return waveSpeedKind19; case 20: return waveSpeedKind20; case 21: return waveSpeedKind21;
    // Kinds 22 and 23 land here. Kind 22 sets its own speed of 0 and kind 23 has no setup case, so
    // neither uses this value; another kind without a case would stand still.
    default: return 0.0f;
  }
}

// rand(-b, b) with a float bound truncated first; a 0 becomes 1.
float SignedNonZero(float bound) {
  // The bound loses its fraction before the draw, so 2.9 gives -2 to 2. A bound below 1 truncates
  // to 0 and the result is then 1, so a caller gets a moving object even at very low speeds.
  int b = BoxValue(bound);
  int v = Rand(-b, b);
  return static_cast<float>(v == 0 ? 1 : v);
}

// Places the auxiliary point 15 scaled pixels from the enemy in the direction of enemyPhase.
// Position and phase must both be set before the call.
void SetAuxFromPhase(int i, float scaleX) {
  enemyAuxX[i] = enemyX[i] + 15.0f * scaleX * static_cast<float>(cos_degrees(enemyPhase[i]));
  enemyAuxY[i] = enemyY[i] + 15.0f * scaleX * static_cast<float>(sin_degrees(enemyPhase[i]));
}

// Gives a new slot its hit points, speed and kind-specific state. It runs after SpawnEnemyAtEdge
// has set an edge position and an angle, and several cases overwrite one or both, so it must stay
// after those steps.
void SetUpEdgeKind(float scaleX, float scaleY, int i, int kind) {
  const int d = difficulty;
  // Takes a long long so that products such as 250LL * d are formed in 64 bits and only then held
  // to the int range.
  auto hp = [&](long long v) { enemyHitPoints[i] = ClampToInt(v); };
  float speed = KindSpeed(kind);
  switch (kind) {
    case 1: hp(gruntToughness); enemySpeed[i] = speed * scaleX; break;
    case 2:
      hp(2);
      enemySpeed[i] = speed * scaleX;
      // The target is the ship's position at spawn time, truncated to whole pixels, and the
      // heading is computed from that stored target, replacing the general angle set by the
      // caller.
      enemyTargetX[i] = BoxValue(playerX);
      enemyTargetY[i] = BoxValue(playerY);
      enemyAngle[i] = AngleBetween(enemyX[i], enemyY[i], static_cast<float>(enemyTargetX[i]),
                                   static_cast<float>(enemyTargetY[i]));
      break;
    case 3: hp(15); enemySpeed[i] = speed * scaleX; break;
    case 4: hp(1000); enemySpeed[i] = speed * scaleX; break;
    case 5: {
      hp(20);
      enemySpeed[i] = speed * scaleX;
      // Moves one coordinate to a line just inside the screen and keeps the other from the edge
      // already drawn.
      switch (Rand(1, 4)) {
        case 1: enemyX[i] = 15.0f; break;
        case 2: enemyX[i] = 630.0f * scaleX; break;
        case 3: enemyY[i] = 15.0f; break;
        default: enemyY[i] = 470.0f * scaleY; break;
      }
      break;
    }
    case 6:
      hp(3LL * d);
      // For this kind enemySpeed is the signed horizontal step and enemyBounceDY the vertical one.
      // They are drawn separately and neither can be 0, so it does not start out moving purely
      // along one axis.
      enemySpeed[i] = SignedNonZero(speed * scaleX);
      enemyBounceDY[i] = SignedNonZero(speed * scaleX);
      enemyAngle[i] = static_cast<float>(Rand(0, 359));
      break;
    case 7: hp(5LL * d); enemySpeed[i] = speed * scaleX; enemyAngle[i] = 0.0f; break;
    case 8: hp(30LL * d); enemySpeed[i] = speed * scaleX; break;
    case 9: hp(60LL * d); enemySpeed[i] = speed; enemySpinAngle[i] = static_cast<float>(Rand(0, 359)); break;
    case 10: hp(3LL * d); enemySpeed[i] = speed * scaleX; break;
    case 11: hp(10LL * d); enemySpeed[i] = speed * scaleX; break;
    case 12: hp(30LL * d); enemySpeed[i] = speed * scaleX; break;
    case 13: hp(30); enemySpeed[i] = speed * scaleX; break;
    case 14: hp(7LL * d); enemySpeed[i] = speed * scaleX; enemySpreadAngle[i] = static_cast<float>(Rand(0, 359)); break;
    case 15: hp(10LL * d); enemySpeed[i] = speed * scaleX; break;
    case 16: {
      hp(3LL * d);
      enemySpeed[i] = speed * scaleX;
      int spread = Rand(-30, 30);
      // The distance from the screen centre is 150 to 210 scaled pixels, drawn once, and
      // enemyAngle gives the place on that circle. The edge position is discarded, and the
      // auxiliary point is set last because it is measured from the new position.
      enemyStep[i] = static_cast<float>(180 + spread) * scaleX;
      enemyAngle[i] = static_cast<float>(Rand(0, 359));
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      enemyX[i] = 320.0f * scaleX + enemyStep[i] * static_cast<float>(cos_degrees(enemyAngle[i]));
      enemyY[i] = 240.0f * scaleY + enemyStep[i] * static_cast<float>(sin_degrees(enemyAngle[i]));
      SetAuxFromPhase(i, scaleX);
      break;
    }
    case 17: hp(5LL * d); enemySpeed[i] = speed * scaleX; enemyAngle[i] = 0.0f; break;
    case 18: hp(10LL * d); enemySpeed[i] = speed * scaleX; enemyAngle[i] = 0.0f; break;
    case 19: {
      hp(3LL * d);
      int s = Rand(1, BoxValue(speed * scaleX));
      // If the scaled speed truncates to 0 the range above becomes 1 to 0; the guard turns a drawn
      // 0 into 1 so the enemy still moves.
      enemySpeed[i] = static_cast<float>(s == 0 ? 1 : s);
      int y = Rand(BoxValue(50.0f * scaleX), BoxValue(150.0f * scaleY));
      int x = Rand(10, BoxValue(630.0f * scaleX));
      enemyY[i] = static_cast<float>(y);
      enemyX[i] = static_cast<float>(x);
      enemyAngle[i] = 90.0f;
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      SetAuxFromPhase(i, scaleX);
      break;
    }
    case 20: {
      hp(10LL * d);
      // Each axis gets 2 scaled pixels with its own random sign, giving four diagonal directions.
      // The horizontal part is kept in enemySpeed, so that field can be negative here.
      float dx = 2.0f * scaleX * (Rand(0, 1) == 0 ? -1.0f : 1.0f);
      float dy = 2.0f * scaleX * (Rand(0, 1) == 0 ? -1.0f : 1.0f);
      enemySpeed[i] = dx;
      enemyAsteroidDY[i] = dy;
      break;
    }
    case 21:
      hp(d);
      enemySpeed[i] = speed * scaleX;
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      SetAuxFromPhase(i, scaleX);
      break;
    case 22:
      hp(250LL * d);
      enemySpeed[i] = 0.0f;
      enemyX[i] = 320.0f * scaleX;
      enemyY[i] = 100.0f * scaleY;
      enemyPhase[i] = static_cast<float>(Rand(0, 359));
      // The offset is 250 scaled pixels across but only 15 down, so the auxiliary point lies on a
      // wide, flat ellipse around the main position.
      enemyAuxX[i] = enemyX[i] + 250.0f * scaleX * static_cast<float>(cos_degrees(enemyPhase[i]));
      enemyAuxY[i] = enemyY[i] + 15.0f * scaleX * static_cast<float>(sin_degrees(enemyPhase[i]));
      enemyScaleX[i] = twinBossPulse;
      enemyScaleY[i] = twinBossPulse;
      break;
    default: break;  // kind 23 takes only the common steps
  }
}

}  // namespace

int HitPlayerWithBox(float scaleX, float scaleY, float x, float y, float w, float h) {
  const float sw = static_cast<float>(image_width(blueFlatImage));
  // The ship is tested as a square of half its image width, centred on its position. For an image
  // 64 wide at scale 1 and playerX 320, the square runs from 304 to 336.
  int px = BoxValue(playerX - sw * scaleX / 4.0f);
  int py = BoxValue(playerY - sw * scaleX / 4.0f);
  int ps = BoxValue(sw * scaleX / 2.0f);
  if (RectsOverlap(px, py, ps, ps, BoxValue(x), BoxValue(y), BoxValue(w), BoxValue(h)) && playerInvincible == 0) {
    playerDied = 1;
    // In the tutorial playerDied is still set, but the burst, sparks and sound are left out.
    if (tutorialMode == 0) {
      int emitter = Rand(0, 999);
      SpawnBurst(scaleX, scaleY, playerX, playerY, 2.0f, 100, 255, 255, emitter);
      if (shrapnelLevel > 0) {
        emitter = Rand(0, 999);
        SpawnSparks(scaleX, scaleY, playerX, playerY, 1.0f, 100, 255, 255, emitter, 50, 7.0f);
      }
      PlayEffectKept(zapChannel, zapSound);
    }
  }
  ResetDrawState();
  return 0;
}

int HitEnemyWithPlayerShots(float burstScale, float scaleX, float scaleY, int points, int hitSound, float boxX,
                            float boxY, float boxW, float boxH, int enemy) {
  if (!ValidEnemy(enemy)) return 0;
  int bx = BoxValue(boxX), by = BoxValue(boxY), bw = BoxValue(boxW), bh = BoxValue(boxH);
  // Each slot holds up to three shots, the centre one and two side ones, each with its own alive
  // flag, so one can be used up while the others fly on. Only the centre shot passes true, which
  // decides the popup and the Invincible rule in TestShot.
  for (int s = 0; s < playerShotCapacity; ++s) {
    TestShot(burstScale, scaleX, scaleY, points, hitSound, bx, by, bw, bh, enemy, playerShotAlive[s], playerShotX[s],
             playerShotY[s], true);
    TestShot(burstScale, scaleX, scaleY, points, hitSound, bx, by, bw, bh, enemy, playerShotSide1Alive[s],
             playerShotSide1X[s], playerShotSide1Y[s], false);
    TestShot(burstScale, scaleX, scaleY, points, hitSound, bx, by, bw, bh, enemy, playerShotSide2Alive[s],
             playerShotSide2X[s], playerShotSide2Y[s], false);
  }
  ResetDrawState();
  return 0;
}

int HitRescuablesWithEnemy(float scaleX, float scaleY, float x, float y, float w, float h, int enemy) {
  if (!ValidEnemy(enemy)) return 0;
  const int rw = image_width(rescuableImage);
  const int rh = image_height(rescuableImage);
  int ex = BoxValue(x), ey = BoxValue(y), ew = BoxValue(w), eh = BoxValue(h);
  // Held to the pool size so that neither this loop nor ProbeLiveRescuable reads past the arrays.
  int count = rescuableCount < rescuablePoolSize ? rescuableCount : rescuablePoolSize;
  for (int r = 0; r < count; ++r) {
    if (rescuableAlive[r] != 1) continue;
    int bx = BoxValue(rescuableX[r] - static_cast<float>(rw));
    int by = BoxValue(rescuableY[r] - static_cast<float>(rh));
    if (!RectsOverlap(bx, by, 2 * rw, rh, ex, ey, ew, eh)) continue;
    // Contact in the first 200 frames of a wave does nothing. ResetLife sets waveFrames back to 0,
    // so the rescuables get this grace again after every lost ship.
    if (waveFrames < 200) continue;
    int k = enemyKind[enemy];
    if (k == kInvincible) {
      rescuableAlive[r] = 0;
      AddClamped(rescuablesLost, 1);
      RedLoss(scaleX, scaleY, enemy);
      PlayEffectKept(rescueDyingChannel, rescueDyingSound);
    } else if (k == kHunter) {
      // The rescuable is lost even when the launched-shot pool is full, since SpawnLaunchedShot
      // then just returns.
      SpawnLaunchedShot(BoxValue(enemyX[enemy]), BoxValue(enemyY[enemy]));
      rescuableAlive[r] = 0;
      AddClamped(rescuablesLost, 1);
      RedLoss(scaleX, scaleY, enemy);
      PlayEffectKept(explosionChannel, explosionSound);
      // One new target per contact: a single search that ends, keeping the
      // old target when no rescuable is left alive.
      if (static_cast<long long>(rescuedCount) + rescuablesLost < rescuableCount) {
        int t = ProbeLiveRescuable(count);
        if (t >= 0) enemyTargetRescuable[enemy] = t;
      }
    }
  }
  ResetDrawState();
  return 0;
}

// Kinds fall into three groups: a chance drop with its own bounds, a certain drop of a fixed type,
// and none. The certain drop of kinds 11 and 18 depends on the three-way shot being off.
int DropPowerUpForKind(float /*scaleX*/, float /*scaleY*/, int enemy) {
  if (!ValidEnemy(enemy)) return 0;
  switch (enemyKind[enemy]) {
    case 1: ChanceDrop(enemy, 48, 25, 22); break;
    case 2: case 6: case 7: case 15: case 16: case 17: case 19: ChanceDrop(enemy, 45, 22, 20); break;
    case 3: case 5: case 8: ChanceDrop(enemy, 45, 22, 15); break;
    case 9: case 12: case 13: Drop(enemy, 2); break;
    // On wave 55 this kind may not roll the invincibility type.
    case 10: ChanceDrop(enemy, 45, 22, 20, waveNumber != 55); break;
    case 11: case 18:
      if (threeWayActive == 0) Drop(enemy, 1);
      break;
    case 14:
      if (waveNumber == 20 || waveNumber == 46) Drop(enemy, 2);
      else ChanceDrop(enemy, 45, 22, 20);
      break;
    default: break;  // 4, 20, 21, 22, 23 never drop
  }
  return 0;
}

int SpawnLaunchedShot(int x, int y) {
  int j = ProbeFreeSlot(launchedShotAlive, launchedShotCapacity);
  if (j < 0) return 0;
  launchedShotAlive[j] = 1;
  launchedShotX[j] = static_cast<float>(x);
  launchedShotY[j] = static_cast<float>(y);
  // Counted only after a slot was found, so a skipped spawn leaves launchedInPlay unchanged.
  AddClamped(launchedInPlay, 1);
  return 0;
}

int SpawnEnemyAtEdge(float scaleX, float scaleY, int kind) {
  int slots = enemySlotCount < enemyPoolSize ? enemySlotCount : enemyPoolSize;
  int i = ProbeFreeSlot(enemyAlive, slots);
  if (i < 0) return 0;
  enemyKind[i] = kind;
  enemyAlive[i] = 1;

  int edge = Rand(1, 4);
  // The enemy starts about 20 pixels outside the screen, where sparks would not be seen, so they
  // get their own point just inside the same edge.
  float sparkX = 0.0f, sparkY = 0.0f;
  switch (edge) {
    case 1:
      enemyX[i] = static_cast<float>(Rand(0, BoxValue(640.0f * scaleX)));
      enemyY[i] = -20.0f;
      sparkX = enemyX[i];
      sparkY = 1.0f;
      break;
    case 2:
      enemyX[i] = static_cast<float>(Rand(0, BoxValue(640.0f * scaleX)));
      enemyY[i] = 500.0f * scaleY;
      sparkX = enemyX[i];
      sparkY = 479.0f * scaleY;
      break;
    case 3:
      enemyX[i] = -20.0f;
      enemyY[i] = static_cast<float>(Rand(0, BoxValue(480.0f * scaleY)));
      sparkX = 1.0f;
      sparkY = enemyY[i];
      break;
    default:
      enemyX[i] = 660.0f * scaleX;
      enemyY[i] = static_cast<float>(Rand(0, BoxValue(480.0f * scaleY)));
      sparkX = 639.0f * scaleX;
      sparkY = enemyY[i];
      break;
  }
  // The sparks use the edge drawn above, before SetUpEdgeKind can move the enemy; the stars at the
  // end use the final position, so for a moved kind the two appear in different places.
  if (shrapnelLevel > 0) {
    int emitter = Rand(0, 999);
    SpawnSparks(scaleX, scaleY, sparkX, sparkY, 1.0f, 255, 100, 0, emitter, 99, 5.0f * scaleX);
  }
  // A default heading based on the ship's position. Kinds 2, 6, 7 and 16 to 19 replace it in
  // SetUpEdgeKind.
  enemyAngle[i] = AngleBetween(enemyX[i], enemyY[i], playerX, playerY) - 270.0f;
  SetUpEdgeKind(scaleX, scaleY, i, kind);

  ResetEnemyTimers(i);
  // Set after ResetEnemyTimers so that these two starting values stand whatever that call writes.
  enemyTwinBossRingTimer[i] = -501;
  enemyTwinBossBurstTimer[i] = -1;

  if (shrapnelLevel > 0) {
    int emitter = Rand(0, 999);
    SpawnStars(scaleX, scaleY, enemyX[i], enemyY[i], 1.0f, 255, 100, 0, emitter, 10, 5.0f * scaleX);
  }
  return 0;
}

namespace {

// Capacity is deduced from all six arrays at once, so arrays of different lengths fail to compile.
// The slot is returned, or -1 when the pool is full, so a caller can fill in fields that only its
// own pool has.
template <int Capacity>
int SpawnAsteroid(int (&alive)[Capacity], float (&px)[Capacity], float (&py)[Capacity], float (&vx)[Capacity],
                  float (&vy)[Capacity], float (&angle)[Capacity], float maxSpeed, float x, float y) {
  int j = ProbeFreeSlot(alive, Capacity);
  if (j < 0) return -1;
  alive[j] = 1;
  int ox = Rand(-30, 30);
  int oy = Rand(-30, 30);
  // The offset of up to 30 pixels each way keeps the three pieces of a split asteroid from usually
  // starting on the same spot.
  px[j] = x + static_cast<float>(ox);
  py[j] = y + static_cast<float>(oy);
  vx[j] = SignedNonZero(maxSpeed);
  vy[j] = SignedNonZero(maxSpeed);
  angle[j] = static_cast<float>(Rand(0, 359));
  return j;
}

}  // namespace

int SpawnMediumAsteroid(float x, float y) {
  int j = SpawnAsteroid(mediumAsteroidAlive, mediumAsteroidX, mediumAsteroidY, mediumAsteroidVX, mediumAsteroidVY,
                        mediumAsteroidAngle, mediumAsteroidMaxSpeed, x, y);
  // Medium asteroids carry a size that the shared spawner does not know; the check keeps a full
  // pool's -1 from being used as an index.
  if (j >= 0) mediumAsteroidSize[j] = 3;
  return 0;
}

int SpawnSmallAsteroid(float x, float y) {
  SpawnAsteroid(smallAsteroidAlive, smallAsteroidX, smallAsteroidY, smallAsteroidVX, smallAsteroidVY,
                smallAsteroidAngle, smallAsteroidMaxSpeed, x, y);
  return 0;
}
