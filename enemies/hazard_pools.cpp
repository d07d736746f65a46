/*
 * Runs five pools of small hazards: launched shots, drift and aimed spawnlings, medium and small
 * asteroids. Each update moves a live slot, draws it, tests it against the player and then passes
 * every live player shot over it through ForEachPlayerShot. A hit leads to a kill helper that
 * clears flags, rolls a drop, raises the counters and plays the effects. Spawn functions fill free
 * slots, scatter functions re-place live ones, and the frozen draws show them without movement.
 * Pool arrays, counters and the last power-up type are globals, and the order of random draws is
 * part of the behaviour.
 */
#include "enemies/hazard_pools.h"

#include "enemies/kind_frame.h"
#include "startup/int_range.h"

namespace {

float Cos(float deg) { return static_cast<float>(cos_degrees(deg)); }
float Sin(float deg) { return static_cast<float>(sin_degrees(deg)); }
int Trunc(float v) { return static_cast<int>(v); }

// Names the three power-up odds tables that RollType reads.
enum class TypeTable { TenRoll, ThirtyRoll, Aimed };

// Draws a power-up type from a table; false when the roll sets no type (the
// invincibility rolls on wave 55, where the previous roll's type is reused).
bool RollType(TypeTable table, bool wave55Rule, int& type) {
  // Only the roll that would give type 3 is affected; the other outcomes stay available on wave
  // 55.
  const bool noInvincibility = wave55Rule && waveNumber == 55;
  switch (table) {
    case TypeTable::TenRoll: {
      // Eleven outcomes: 0 to 6 give type 0, 7 gives type 2, 8 and 9 give type 1, and 10 gives
      // type 3. The test for 7 stands first, and later branches rely on it having been taken out.
      int r = rand_int_range(0, 10);
      if (r == 7) type = 2;
      else if (r <= 6) type = 0;
      else if (r <= 9) type = 1;
      else if (noInvincibility) return false;
      else type = 3;
      return true;
    }
    case TypeTable::ThirtyRoll: {
      // Of 31 outcomes, 0 to 2 give type 2, 3 to 17 type 0, 18 to 28 type 1, and 29 and 30 type 3.
      int r = rand_int_range(0, 30);
      if (r <= 2) type = 2;
      else if (r <= 17) type = 0;
      else if (r <= 28) type = 1;
      else if (noInvincibility) return false;
      else type = 3;
      return true;
    }
    case TypeTable::Aimed: {
      // Values 0 and 1 give type 0, 2 gives type 2 and 3 to 10 give type 1. Type 3 cannot come
      // from this table, so it needs no wave rule.
      int r = rand_int_range(0, 10);
      if (r == 2) type = 2;
      else if (r <= 1) type = 0;
      else type = 1;
      return true;
    }
  }
  return false;
}

// Drop odds for one kind of hazard, split by whether the centre shot or a side shot made the kill.
// A bound is the highest roll out of 0 to 50 that drops nothing, so a larger bound means fewer
// drops.
struct DropRule {
  int centreBound, sideBound;
  TypeTable centreTable, sideTable;
  bool centreWave55, sideWave55;
};

// A power-up with a velocity drawn per axis, in the order written.
void DropPowerUp(float x, float y, int type) {
  // Separate statements fix which axis is drawn first, since C++ does not fix the order in which
  // call arguments are evaluated. Both draws may be 0, which gives a power-up with no velocity.
  int dx = rand_int_range(-3, 3);
  int dy = rand_int_range(-3, 3);
  SpawnPowerUp(Trunc(x), Trunc(y), dx, dy, type);
}

// Draws the chance first, then the type, then the two velocities; a failed chance uses up just one
// random number. With a bound of 46 the rolls 47 to 50 drop something, 4 in 51.
void RollDrop(const DropRule& rule, bool centre, float x, float y) {
  int c = rand_int_range(0, 50);
  if (c <= (centre ? rule.centreBound : rule.sideBound)) return;
  // Starts from the last stored type. When RollType returns false the global stays as it was, and
  // that earlier type is dropped again.
  int type = powerUpTypeRoll;
  if (RollType(centre ? rule.centreTable : rule.sideTable, centre ? rule.centreWave55 : rule.sideWave55, type)) {
    powerUpTypeRoll = type;
  }
  DropPowerUp(x, y, powerUpTypeRoll);
}

// Gives a type 1 power-up at chains of 10, 20 and so on up to 100, unless threeWayActive is set.
// Callers must raise chainKills first: the tenth kill has to arrive here as 10. The lower limit
// excludes 0, which also divides evenly by 10.
void ChainDrop(float x, float y) {
  if (chainKills % 10 == 0 && chainKills >= 10 && chainKills <= 100 && threeWayActive == 0) DropPowerUp(x, y, 1);
}

// Adds the points, shows them at the kill and plays burst, sparks and sound. The sound choice
// draws a random number only while sound is on, so that setting shifts the random sequence that
// follows.
void KillEffects(float sx, float sy, float x, float y, int points) {
  AddClamped(score, points);
  AddMessageAt(string_concat("+", string_from_int(points)), Trunc(x), Trunc(y));
  SpawnBurst(sx, sy, x, y, 0.2f, 255, 255, 80, Emitter());
  if (shrapnelLevel > 0) SpawnSparks(sx, sy, x, y, 0.2f, 255, 255, 80, Emitter(), 50, 5 * sx);
  if (soundOn == 1) {
    int n = rand_int_range(1, 3);
    PlayEffectKept(zapChannel, n == 1 ? zapSound : n == 2 ? zap2Sound : zap3Sound);
  }
}

// One live player shot as seen by a hit test. The alive pointer leads into the shot pool, so a
// callback can use up the shot; the position is a copy.
struct ShotRef {
  int* alive;
  float x, y;
  bool centre;
};

// Calls hit(shot) for every live player shot in the fixed order: per slot the
// centre shot, then side 1, then side 2.
template <class Fn>
void ForEachPlayerShot(Fn&& fn) {
  for (int s = 0; s < playerShotCapacity; ++s) {
    if (playerShotAlive[s] == 1) fn(ShotRef{&playerShotAlive[s], playerShotX[s], playerShotY[s], true});
    if (playerShotSide1Alive[s] == 1) fn(ShotRef{&playerShotSide1Alive[s], playerShotSide1X[s], playerShotSide1Y[s], false});
    if (playerShotSide2Alive[s] == 1) fn(ShotRef{&playerShotSide2Alive[s], playerShotSide2X[s], playerShotSide2Y[s], false});
  }
}

// Cuts all eight values toward zero before the integer overlap test, so fractions of a unit do not
// count and -0.5 becomes 0.
bool BoxesMeet(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
  return RectsOverlap(Trunc(ax), Trunc(ay), Trunc(aw), Trunc(ah), Trunc(bx), Trunc(by), Trunc(bw), Trunc(bh)) == 1;
}

// The player's shot box against a pool entry (the one used against enemies).
bool SmallShotMeets(const ShotRef& s, float sx, float sy, float tx, float ty, float tw, float th) {
  const float hb = static_cast<float>(image_height(bulletImage));
  // The division is done on integers: a height of 10 gives 3, while the corner offset above uses
  // the unrounded 10 / 3. The box is therefore about a third of the image in size.
  const float third = static_cast<float>(image_height(bulletImage) / 3);
  return BoxesMeet(s.x - hb * sx / 3, s.y - hb * sx / 3, third * sx, third * sy, tx, ty, tw, th);
}

// Tests the player against a box smaller than the image. At scale 1 a 40 by 40 image gives a box
// that starts 10 left and 10 above the centre, 13.3 wide and 20 high. The image is a parameter
// because the box need not come from the sprite that is drawn.
void SpriteBodyTest(float sx, float sy, float x, float y, int image) {
  const float bw = static_cast<float>(image_width(image));
  const float bh = static_cast<float>(image_height(image));
  HitPlayerWithBox(sx, sy, x - bw / (4 * sx), y - bh / (4 * sy), bw / (3 * sx), bh / (2 * sy));
}

// The bounce of drift spawnlings and asteroids, tested on the old position.
void BounceMove(float& x, float& y, float& vx, float& vy, float sx, float sy) {
  // Reflects first, puts the point back inside and then moves it. At scale 1, x = -2 with vx = -3
  // becomes vx = 3 and x = 1, and ends the call at 4. As the test precedes the move, a sprite can
  // be just past an edge for one frame.
  if (x < 0) {
    vx = -vx;
    x = 1;
  }
  if (x > 640 * sx) {
    vx = -vx;
    x = 640 * sx;
  }
  if (y < 0) {
    vy = -vy;
    y = 1;
  }
  if (y > 480 * sy) {
    vy = -vy;
    y = 480 * sy;
  }
  x += vx * sx;
  y += vy * sy;
}

// Draws a whole velocity from -m to m and turns 0 into 1, so nothing stands still on an axis. A
// maximum of 2.9 is cut to 2; one below 1 leaves 1 as the only result.
float NonZeroVelocity(float maxSpeed) {
  int m = Trunc(maxSpeed);
  int v = rand_int_range(-m, m);
  return static_cast<float>(v == 0 ? 1 : v);
}

// Picks a random point and keeps it out of the middle strips of the screen. Each axis is checked
// by itself: at scale 1, x = 300 moves to 200 or 400 and y = 200 moves to 130 or 400. The coin
// flip is drawn only when the value fell inside its strip.
void ScatterPoint(float& x, float& y, float sx, float sy) {
  x = static_cast<float>(rand_int_range(20, Trunc(620 * sx)));
  y = static_cast<float>(rand_int_range(20, Trunc(460 * sy)));
  if (x > 270 * sx && x < 370 * sx) x = rand_int_range(0, 1) == 0 ? 200 * sx : 400 * sx;
  if (y > 190 * sy && y < 290 * sy) y = rand_int_range(0, 1) == 0 ? 130 * sy : 400 * sy;
}

// A bound of 49 leaves only the roll 50, so centre and side shots both drop 1 time in 51.
const DropRule kLaunchedDrop{49, 49, TypeTable::TenRoll, TypeTable::TenRoll, true, true};
// The centre shot drops on 47 to 50, 4 in 51, and a side shot on 50 alone.
const DropRule kDriftDrop{46, 49, TypeTable::ThirtyRoll, TypeTable::TenRoll, true, true};
// Both kinds of shot drop on 48 to 50, 3 in 51, using a table without type 3.
const DropRule kAimedDrop{47, 47, TypeTable::Aimed, TypeTable::Aimed, false, false};
// The centre shot drops on 49 and 50, 2 in 51, a side shot on 50 alone. The wave 55 rule is off,
// so type 3 remains possible on that wave.
const DropRule kAsteroidDrop{48, 49, TypeTable::ThirtyRoll, TypeTable::TenRoll, false, false};

// Spawnlings: the shot flies on with laser.
void SpawnlingKill(const ShotRef& shot, float sx, float sy, float x, float y, int& alive, const DropRule& rule) {
  // The shot is cleared through its pointer, so a used shot no longer appears in the tests of
  // later slots or pools. Survival mode gives neither the random drop nor the chain drop.
  if (laserActive == 0) *shot.alive = 0;
  if (survivalMode == 0) RollDrop(rule, shot.centre, x, y);
  alive = 0;
  AddClamped(survivalKills, multiplier);
  AddClamped(shotHitsThisLife, 1);
  // Must come before ChainDrop, which looks at the chain including this kill.
  AddClamped(chainKills, 1);
  if (survivalMode == 0) ChainDrop(x, y);
  // With multiplier 2 and difficulty 3 the kill is worth 15 * 2 * 3 = 90 points.
  KillEffects(sx, sy, x, y, 15 * multiplier * difficulty);
}

// Asteroids always use up the shot.
void AsteroidKill(const ShotRef& shot, float sx, float sy, float x, float y, int& alive, bool medium) {
  *shot.alive = 0;
  // A medium asteroid breaks into three small ones at its own position. Small asteroids pass
  // false, which ends the splitting.
  if (medium) {
    SpawnSmallAsteroid(x, y);
    SpawnSmallAsteroid(x, y);
    SpawnSmallAsteroid(x, y);
  }
  if (survivalMode == 0) RollDrop(kAsteroidDrop, shot.centre, x, y);
  alive = 0;
  // Raises the hit and chain counters but neither survivalKills nor the chain drop, unlike
  // SpawnlingKill.
  AddClamped(shotHitsThisLife, 1);
  AddClamped(chainKills, 1);
  KillEffects(sx, sy, x, y, 15 * multiplier * difficulty);
}

// A square around the ship with half the sprite's width as its side, using sx on both axes. A
// width of 40 at scale 1 gives a side of 20 that starts 10 left of and 10 above the ship.
void ShipCentreBox(float sx, float& x, float& y, float& w) {
  const float sw = static_cast<float>(image_width(blueFlatImage));
  x = playerX - sw * sx / 4;
  y = playerY - sw * sx / 4;
  w = sw * sx / 2;
}

}  // namespace

// Removes a launched shot with burst, sparks and sound but without score, drop or counters;
// launchedInPlay is left as it is.
int ZapLaunchedShot(float sx, float sy, int i) {
  launchedShotAlive[i] = 0;
  SpawnBurst(sx, sy, launchedShotX[i], launchedShotY[i], 0.2f, 255, 255, 80, Emitter());
  if (shrapnelLevel > 0) SpawnSparks(sx, sy, launchedShotX[i], launchedShotY[i], 0.2f, 255, 255, 80, Emitter(), 50, 5 * sx);
  if (soundOn == 1) {
    int n = rand_int_range(1, 3);
    PlayEffectKept(zapChannel, n == 1 ? zapSound : n == 2 ? zap2Sound : zap3Sound);
  }
  return 0;
}

int UpdateLaunchedShots(float sx, float sy) {
  const float bw = static_cast<float>(image_width(bulletImage));
  const float bh = static_cast<float>(image_height(bulletImage));
  const int hb = image_height(bulletImage);
  const float h = static_cast<float>(image_height(baddieBulletImage));
  for (int i = 0; i < launchedShotCapacity; ++i) {
    // Only the last slot's state survives the loop (it sizes the wave-clear test).
    launchedShotCount = 0;
    if (launchedShotAlive[i] != 1) continue;
    launchedShotCount += 1;
    // This clears the flag only. The rest of the pass still runs for the slot, so the shot moves
    // and is drawn once more in this frame.
    if (waveCleared == 1) ZapLaunchedShot(sx, sy, i);
    float& x = launchedShotX[i];
    float& y = launchedShotY[i];
    // The heading is cut to whole degrees and the step to a whole number: a speed of 2.7 at scale
    // 1 moves 2 units per frame. The frozen draw later reads the same stored angle.
    launchedShotAngle[i] = Trunc(AngleBetween(x, y, playerX, playerY));
    launchedShotStep[i] = Trunc(launchedSpeed * sx);
    x += launchedShotStep[i] * Cos(static_cast<float>(launchedShotAngle[i]));
    y += launchedShotStep[i] * Sin(static_cast<float>(launchedShotAngle[i]));
    DrawSprite(sx, sy, baddieBulletImage, x, y, static_cast<float>(launchedShotAngle[i]), 4, 0.9f, 0, 255, 0);
    const int hbw = static_cast<int>(bw) / 2;
    const int hbh = static_cast<int>(bh) / 2;
    HitPlayerWithBox(sx, sy, x - hbw, y - hbh, static_cast<float>(hbw), static_cast<float>(hbh));
    // The target is a square built from the image height on both axes.
    const float tx = x - h * sx / 2, ty = y - h * sx / 2, tw = h * sx;
    ForEachPlayerShot([&](const ShotRef& shot) {
      // In the tutorial, touching the ship's centre box removes the launched shot without points
      // or a drop.
      if (tutorialMode == 1) {
        float cx, cy, cw;
        ShipCentreBox(sx, cx, cy, cw);
        if (BoxesMeet(tx, ty, tw, tw, cx, cy, cw, cw)) {
          launchedShotAlive[i] = 0;
          launchedInPlay -= 1;
          SpawnBurst(sx, sy, x, y, 0.2f, 255, 255, 80, Emitter());
        }
      }
      ResetDrawState();
      // Uses the full bullet height as the side of the shot box, which is more generous than the
      // third used by SmallShotMeets.
      if (!BoxesMeet(shot.x - hb * sx / 2, shot.y - hb * sx / 2, hb * sx, hb * sy, tx, ty, tw, tw)) return;
      if (laserActive == 0) *shot.alive = 0;
      // This drop and the chain drop below are not tied to survivalMode, unlike those for
      // spawnlings.
      RollDrop(kLaunchedDrop, shot.centre, x, y);
      launchedShotAlive[i] = 0;
      launchedInPlay -= 1;
      AddClamped(shotHitsThisLife, 1);
      AddClamped(chainKills, 1);
      ChainDrop(x, y);
      KillEffects(sx, sy, x, y, 10 * multiplier);
    });
    // A shot killed above takes no part in the spacing. Live ones are compared with lower slots,
    // which have already moved this frame, and step 3 units per axis away from the ship for each
    // overlap.
    if (launchedShotAlive[i] == 1) {
      for (int j = 0; j < i; ++j) {
        if (launchedShotAlive[j] != 1) continue;
        if (RectsOverlap(Trunc(launchedShotX[j] - 10), Trunc(launchedShotY[j] - 10), 20, 20, Trunc(x - 10),
                         Trunc(y - 10), 20, 20)) {
          x += x < playerX ? -3.0f : 3.0f;
          y += y < playerY ? -3.0f : 3.0f;
        }
      }
    }
  }
  ResetDrawState();
  return 0;
}

int UpdateDriftSpawnlings(float sx, float sy) {
  // Recounted from zero here and nowhere else in these pools. Slots are counted before their shot
  // test, so one killed in this frame is still included, and the generators compare this number
  // with their cap.
  driftSpawnlingCount = 0;
  const float bw = static_cast<float>(image_width(spikyBallImage));
  const float bh = static_cast<float>(image_height(spikyBallImage));
  for (int i = 0; i < driftSpawnlingCapacity; ++i) {
    if (driftSpawnlingAlive[i] != 1) continue;
    driftSpawnlingCount += 1;
    float& x = driftSpawnlingX[i];
    float& y = driftSpawnlingY[i];
    // Adds spin only; the flight direction comes from the stored velocities.
    driftSpawnlingAngle[i] += 10;
    BounceMove(x, y, driftSpawnlingVX[i], driftSpawnlingVY[i], sx, sy);
    DrawSprite(sx, sy, shurikenImage, x, y, driftSpawnlingAngle[i] - 90, 4, 1.0f, 255, 255, 255);
    // Body and shot boxes are measured on spikyBallImage although shurikenImage is drawn, so
    // changing the drawn image does not alter the hit area.
    SpriteBodyTest(sx, sy, x, y, spikyBallImage);
    const float tx = x - bw * sx / 2, ty = y - bh * sy / 2, tw = bw * sx, th = bh * sy;
    ForEachPlayerShot([&](const ShotRef& shot) {
      ResetDrawState();
      if (SmallShotMeets(shot, sx, sy, tx, ty, tw, th)) SpawnlingKill(shot, sx, sy, x, y, driftSpawnlingAlive[i], kDriftDrop);
    });
  }
  ResetDrawState();
  return 0;
}

int UpdateAimedSpawnlings(float sx, float sy) {
  aimedSpawnlingCount = 0;
  const float bw = static_cast<float>(image_width(grunt2Image));
  const float bh = static_cast<float>(image_height(grunt2Image));
  for (int i = 0; i < aimedSpawnlingCapacity; ++i) {
    if (aimedSpawnlingAlive[i] != 1) continue;
    aimedSpawnlingCount += 1;
    float& x = aimedSpawnlingX[i];
    float& y = aimedSpawnlingY[i];
    // Heading and step are recomputed on every frame, so the spawnling follows the ship and a
    // change of aimedSpawnlingSpeed acts at once.
    aimedSpawnlingAngle[i] = AngleBetween(x, y, playerX, playerY);
    aimedSpawnlingStep[i] = aimedSpawnlingSpeed * sx;
    x += aimedSpawnlingStep[i] * Cos(aimedSpawnlingAngle[i]);
    y += aimedSpawnlingStep[i] * Sin(aimedSpawnlingAngle[i]);
    DrawSprite(sx, sy, grunt2Image, x, y, aimedSpawnlingAngle[i] - 90, 4, 1.0f, 255, 255, 255);
    SpriteBodyTest(sx, sy, x, y, grunt2Image);
    const float tx = x - bw * sx / 2, ty = y - bh * sy / 2, tw = bw * sx, th = bh * sy;
    ForEachPlayerShot([&](const ShotRef& shot) {
      ResetDrawState();
      if (SmallShotMeets(shot, sx, sy, tx, ty, tw, th)) SpawnlingKill(shot, sx, sy, x, y, aimedSpawnlingAlive[i], kAimedDrop);
    });
  }
  // Pair pass: crowded spawnlings step away from the ship, and (outside
  // Survival) each one with a live partner in a lower slot is held on screen.
  int live[aimedSpawnlingCapacity];
  // The list is built after the shot tests, so spawnlings killed in this frame are left out and
  // the pair loops visit live slots only.
  int n = 0;
  for (int i = 0; i < aimedSpawnlingCapacity; ++i) {
    if (aimedSpawnlingAlive[i] == 1) live[n++] = i;
  }
  // A quarter of the normal step: a speed of 4 at scale 1 gives a push of 1 per overlapping
  // partner.
  const float d = aimedSpawnlingSpeed / 4 * sx;
  for (int a = 1; a < n; ++a) {
    const int i = live[a];
    // References, so pushes from several partners add up and later tests see the position already
    // moved.
    float& x = aimedSpawnlingX[i];
    float& y = aimedSpawnlingY[i];
    for (int b = 0; b < a; ++b) {
      const int j = live[b];
      if (RectsOverlap(Trunc(x - 10), Trunc(y - 10), 20, 20, Trunc(aimedSpawnlingX[j] - 10),
                       Trunc(aimedSpawnlingY[j] - 10), 20, 20)) {
        x += x < playerX ? -d : d;
        y += y < playerY ? -d : d;
      }
      if (survivalMode != 0) continue;
      // Captures by reference and is called after the clamp, so the sparks appear on the edge
      // itself. Leaving through a corner sets them off once per axis.
      auto clampSparks = [&]() { SpawnSparks(sx, sy, x, y, 0.2f, 255, 100, 0, Emitter(), 99, 5 * sx); };
      if (x > 640 * sx) {
        x = 640 * sx;
        clampSparks();
      }
      if (x < 0) {
        x = 0;
        clampSparks();
      }
      if (y > 480 * sy) {
        y = 480 * sy;
        clampSparks();
      }
      if (y < 0) {
        y = 0;
        clampSparks();
      }
    }
  }
  ResetDrawState();
  return 0;
}

int UpdateMediumAsteroids(float sx, float sy) {
  // Counts like the drift pool: reset here, then raised for each slot alive at the start of its
  // turn.
  mediumAsteroidCount = 0;
  const float tw0 = static_cast<float>(image_width(asteroid2Image));
  const float th0 = static_cast<float>(image_height(asteroid2Image));
  for (int i = 0; i < mediumAsteroidCapacity; ++i) {
    if (mediumAsteroidAlive[i] != 1) continue;
    mediumAsteroidCount += 1;
    float& x = mediumAsteroidX[i];
    float& y = mediumAsteroidY[i];
    mediumAsteroidAngle[i] += 2;
    BounceMove(x, y, mediumAsteroidVX[i], mediumAsteroidVY[i], sx, sy);
    DrawSprite(sx, sy, asteroid3Image, x, y, mediumAsteroidAngle[i] - 90, 3, 1.0f, 255, 255, 255);
    SpriteBodyTest(sx, sy, x, y, tankerImage);
    // The shot box comes from asteroid2Image and the body box from tankerImage, while the sprite
    // is asteroid3Image; each can be changed without the others.
    const float tx = x - tw0 * sx / 2, ty = y - th0 * sy / 2, tw = tw0 * sx, th = th0 * sy;
    ForEachPlayerShot([&](const ShotRef& shot) {
      ResetDrawState();
      if (SmallShotMeets(shot, sx, sy, tx, ty, tw, th)) AsteroidKill(shot, sx, sy, x, y, mediumAsteroidAlive[i], true);
    });
  }
  ResetDrawState();
  return 0;
}

int UpdateSmallAsteroids(float sx, float sy) {
  smallAsteroidCount = 0;
  const float bw = static_cast<float>(image_width(asteroid3Image));
  const float bh = static_cast<float>(image_height(asteroid3Image));
  for (int i = 0; i < smallAsteroidCapacity; ++i) {
    if (smallAsteroidAlive[i] != 1) continue;
    smallAsteroidCount += 1;
    float& x = smallAsteroidX[i];
    float& y = smallAsteroidY[i];
    smallAsteroidAngle[i] += 2;
    BounceMove(x, y, smallAsteroidVX[i], smallAsteroidVY[i], sx, sy);
    DrawSprite(sx, sy, asteroid2Image, x, y, smallAsteroidAngle[i] - 90, 3, 1.0f, 255, 255, 255);
    SpriteBodyTest(sx, sy, x, y, asteroid3Image);
    const float tx = x - bw * sx / 2, ty = y - bh * sy / 2, tw = bw * sx, th = bh * sy;
    ForEachPlayerShot([&](const ShotRef& shot) {
      ResetDrawState();
      // False marks the last size, so this kill spawns no further pieces.
      if (SmallShotMeets(shot, sx, sy, tx, ty, tw, th)) AsteroidKill(shot, sx, sy, x, y, smallAsteroidAlive[i], false);
    });
  }
  ResetDrawState();
  return 0;
}

// Fills a free slot at the given point with a random velocity and angle. A full pool gives a
// negative slot and the request is dropped, still returning 0. The live count is not raised here;
// UpdateDriftSpawnlings picks the new one up.
int SpawnDriftSpawnling(int x, int y) {
  int j = ProbeFreeSlot(driftSpawnlingAlive, driftSpawnlingCapacity);
  if (j < 0) return 0;
  driftSpawnlingAlive[j] = 1;
  driftSpawnlingX[j] = static_cast<float>(x);
  driftSpawnlingY[j] = static_cast<float>(y);
  driftSpawnlingVX[j] = NonZeroVelocity(driftSpawnlingMaxSpeed);
  driftSpawnlingVY[j] = NonZeroVelocity(driftSpawnlingMaxSpeed);
  driftSpawnlingAngle[j] = static_cast<float>(rand_int_range(0, 359));
  return 0;
}

int SpawnAimedSpawnling(int x, int y) {
  int j = ProbeFreeSlot(aimedSpawnlingAlive, aimedSpawnlingCapacity);
  if (j < 0) return 0;
  aimedSpawnlingAlive[j] = 1;
  aimedSpawnlingX[j] = static_cast<float>(x);
  aimedSpawnlingY[j] = static_cast<float>(y);
  // Aims at once, so a frozen draw before the first update already shows the right heading. The
  // step is left to UpdateAimedSpawnlings.
  aimedSpawnlingAngle[j] = AngleBetween(aimedSpawnlingX[j], aimedSpawnlingY[j], playerX, playerY);
  return 0;
}

// Re-places the live spawnlings away from the middle of the screen and draws new velocities and
// angles. Dead slots are skipped and draw no random numbers.
int ScatterDriftSpawnlings(float sx, float sy) {
  for (int i = 0; i < driftSpawnlingCapacity; ++i) {
    if (driftSpawnlingAlive[i] != 1) continue;
    ScatterPoint(driftSpawnlingX[i], driftSpawnlingY[i], sx, sy);
    driftSpawnlingVX[i] = NonZeroVelocity(driftSpawnlingMaxSpeed);
    driftSpawnlingVY[i] = NonZeroVelocity(driftSpawnlingMaxSpeed);
    driftSpawnlingAngle[i] = static_cast<float>(rand_int_range(0, 359));
  }
  return 0;
}

int ScatterAimedSpawnlings(float sx, float sy) {
  for (int i = 0; i < aimedSpawnlingCapacity; ++i) {
    if (aimedSpawnlingAlive[i] != 1) continue;
    ScatterPoint(aimedSpawnlingX[i], aimedSpawnlingY[i], sx, sy);
    // The angle depends on the new point, so it has to be computed after ScatterPoint.
    aimedSpawnlingAngle[i] = AngleBetween(aimedSpawnlingX[i], aimedSpawnlingY[i], playerX, playerY);
  }
  return 0;
}

// Works as the drift version does, but takes the velocity limit of the medium asteroids.
int ScatterMediumAsteroids(float sx, float sy) {
  for (int i = 0; i < mediumAsteroidCapacity; ++i) {
    if (mediumAsteroidAlive[i] != 1) continue;
    ScatterPoint(mediumAsteroidX[i], mediumAsteroidY[i], sx, sy);
    mediumAsteroidVX[i] = NonZeroVelocity(mediumAsteroidMaxSpeed);
    mediumAsteroidVY[i] = NonZeroVelocity(mediumAsteroidMaxSpeed);
    mediumAsteroidAngle[i] = static_cast<float>(rand_int_range(0, 359));
  }
  return 0;
}

int ScatterSmallAsteroids(float sx, float sy) {
  for (int i = 0; i < smallAsteroidCapacity; ++i) {
    if (smallAsteroidAlive[i] != 1) continue;
    ScatterPoint(smallAsteroidX[i], smallAsteroidY[i], sx, sy);
    smallAsteroidVX[i] = NonZeroVelocity(smallAsteroidMaxSpeed);
    smallAsteroidVY[i] = NonZeroVelocity(smallAsteroidMaxSpeed);
    smallAsteroidAngle[i] = static_cast<float>(rand_int_range(0, 359));
  }
  return 0;
}

// Shows the shots at their stored angle, with 0.5 in place of the 0.9 used while they fly.
int DrawLaunchedShotsFrozen(float sx, float sy) {
  for (int i = 0; i < launchedShotCapacity; ++i) {
    if (launchedShotAlive[i] != 1) continue;
    DrawSprite(sx, sy, baddieBulletImage, launchedShotX[i], launchedShotY[i], static_cast<float>(launchedShotAngle[i]),
               4, 0.5f, 0, 255, 0);
  }
  ResetDrawState();
  return 0;
}

// The angle is not advanced, so the spin stands still between calls.
int DrawDriftSpawnlingsFrozen(float sx, float sy) {
  for (int i = 0; i < driftSpawnlingCapacity; ++i) {
    if (driftSpawnlingAlive[i] != 1) continue;
    DrawSprite(sx, sy, shurikenImage, driftSpawnlingX[i], driftSpawnlingY[i], driftSpawnlingAngle[i], 4, 1.0f, 255, 255,
               255);
  }
  ResetDrawState();
  return 0;
}

// Uses the last stored heading and does not aim again, even if the ship has been moved since.
int DrawAimedSpawnlingsFrozen(float sx, float sy) {
  for (int i = 0; i < aimedSpawnlingCapacity; ++i) {
    if (aimedSpawnlingAlive[i] != 1) continue;
    DrawSprite(sx, sy, grunt2Image, aimedSpawnlingX[i], aimedSpawnlingY[i], aimedSpawnlingAngle[i] - 90, 4, 1.0f, 255,
               255, 255);
  }
  ResetDrawState();
  return 0;
}

int DrawMediumAsteroidsFrozen(float sx, float sy) {
  for (int i = 0; i < mediumAsteroidCapacity; ++i) {
    if (mediumAsteroidAlive[i] != 1) continue;
    DrawSprite(sx, sy, asteroid3Image, mediumAsteroidX[i], mediumAsteroidY[i], mediumAsteroidAngle[i] - 90, 3, 1.0f, 255,
               255, 255);
  }
  ResetDrawState();
  return 0;
}

int DrawSmallAsteroidsFrozen(float sx, float sy) {
  for (int i = 0; i < smallAsteroidCapacity; ++i) {
    if (smallAsteroidAlive[i] != 1) continue;
    DrawSprite(sx, sy, asteroid2Image, smallAsteroidX[i], smallAsteroidY[i], smallAsteroidAngle[i] - 90, 3, 1.0f, 255,
               255, 255);
  }
  ResetDrawState();
  return 0;
}
