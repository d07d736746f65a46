/*
 * Runs one frame for each enemy kind that homes on a target, called with the screen scale and the
 * enemy's slot. The usual path is to move first, advance timers and hit flash, draw, and then test
 * player shots and the body at the new position. Most plain shooters share HomingShooterFrame, and
 * both generators share GeneratorFrame, which also feeds the spawnling pools. Kinds with a special
 * target, image or hit box have their own function. State lives in global arrays indexed by slot,
 * apart from a few values shared by a whole kind.
 */
#include "enemies/homing_kinds.h"

#include "enemies/enemy_dispatcher.h"
#include "enemies/hazard_pools.h"
#include "enemies/kind_frame.h"

namespace {

// The frame of the plain homing shooters: move toward the ship, advance the
// kind's timer and hit flash, draw, then the shot and body tests.
int HomingShooterFrame(float sx, float sy, int i, int kind, int image, bool headingRotation) {
  const EnemyKindInfo& k = KindInfo(kind);
  HomeOnShip(i, sx);
  // The timer accessor may be null for a kind without one. It returns a reference, so the addition
  // changes the stored timer; this function only counts and does not fire.
  if (k.timer) k.timer(i) += 1;
  enemyHitFlash[i] -= 1;
  // The sprite is turned 90 degrees back from its heading, or kept upright for kinds that pass
  // false.
  float rotation = headingRotation ? enemyAngle[i] - 90 : 0.0f;
  DrawKindSprite(sx, sy, image, enemyX[i], enemyY[i], rotation, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(kind, i, KindShotBox(kind, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(kind, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

// The Hunter's and the Invincible's glow under the sprite.
void DrawGlow(float sx, float sy, int i) {
  DrawSprite(0.6f * sx, 0.6f * sy, blobImage, enemyX[i], enemyY[i], enemyAngle[i] - 90, 4, 0.5f, 255, 255, 255);
  ResetDrawState();
}

// These images are drawn reduced, so UpdateGrunt gives them a fixed hit box in place of their full
// image size.
bool IsLargeGrunt(int image) { return image == grunt12Image || image == grunt14Image; }

// Generators emit only while their pool is below its cap, from wave frame 150.
void GeneratorFrame(float sx, float sy, int i, int kind) {
  const EnemyKindInfo& k = KindInfo(kind);
  HomeOnShip(i, sx);
  // Called without a null check, so only kinds that have a timer may be passed in.
  int& timer = k.timer(i);
  timer += 1;
  // A timer that comes due early is not reset; it keeps counting and emits on the first frame with
  // waveFrames at 150 or more.
  if (timer >= *FireIntervalOf(kind) && waveFrames >= 150) {
    // Reset even when the pool is at its cap, so a blocked generator waits a full interval before
    // it tries again.
    timer = 0;
    // One emission per due frame: the live count is recounted only by the
    // pool update, so a loop on it could never end.
    bool belowCap = kind == DriftGenerator ? driftSpawnlingCount < 150 : aimedSpawnlingCount < 100;
    if (belowCap) {
      if (kind == DriftGenerator) {
        SpawnDriftSpawnling(static_cast<int>(enemyX[i]), static_cast<int>(enemyY[i]));
      } else {
        // Aimed spawnlings appear up to 25 units away on each axis at scale 1, which keeps them
        // from stacking on one point. The y offset is drawn before the x offset.
        int spread = static_cast<int>(25 * sx);
        int oy = rand_int_range(-spread, spread);
        int ox = rand_int_range(-spread, spread);
        SpawnAimedSpawnling(static_cast<int>(enemyX[i] + ox), static_cast<int>(enemyY[i] + oy));
      }
      if (shrapnelLevel > 0) SpawnStars(sx, sy, enemyX[i], enemyY[i], 0.2f, 255, 100, 0, Emitter(), 99, 5 * sx);
    }
  }
  enemyHitFlash[i] -= 1;
  // The pulse enlarges the drawing only; the boxes below use the plain scale and stay steady.
  DrawKindSprite(sx + pulseScale, sy + pulseScale, generatorImage, enemyX[i], enemyY[i], 0, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(kind, i, KindShotBox(kind, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(kind, enemyX[i], enemyY[i], sx, sy), sx, sy);
}

}  // namespace

// Picks drawing scale and hit box from the current grunt image, which all grunts share. The two
// large images are drawn at 0.25 and 0.5 and use a 25 by 25 box, while other images use their own
// size. There is no timer or hit flash.
int UpdateGrunt(float sx, float sy, int i) {
  HomeOnShip(i, sx);
  int image = currentGruntImage;
  float size = image == grunt12Image ? 0.25f : image == grunt14Image ? 0.5f : 1.0f;
  DrawSprite(size * sx, size * sy, image, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, 255, 255, 255);
  ResetDrawState();
  float w = IsLargeGrunt(image) ? 25.0f : static_cast<float>(image_width(image));
  float h = IsLargeGrunt(image) ? 25.0f : static_cast<float>(image_height(image));
  TestShots(Grunt, i, ShotBox(w, h, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(QuarterBodyBox(w, h, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

// The rescuable a Hunter may chase: only a slot of this wave's rescuables
// that is still alive; anything else (no rescuables, an index left over from
// another wave) counts as gone and the Hunter chases the ship.
static bool HunterTargetAlive(int i) {
  int r = enemyTargetRescuable[i];
  int count = rescuableCount < kRescuablePoolSize ? rescuableCount : kRescuablePoolSize;
  return r >= 0 && r < count && rescuableAlive[r] == 1;
}

// Chases its rescuable while that one lives, otherwise the ship; survival mode always means the
// ship. The target is read again each frame and stored as whole numbers, which DrawFrozenEnemy
// later uses for the still pose.
int UpdateHunter(float sx, float sy, int i) {
  if (survivalMode == 0 && HunterTargetAlive(i)) {
    int r = enemyTargetRescuable[i];
    enemyTargetX[i] = static_cast<int>(rescuableX[r]);
    enemyTargetY[i] = static_cast<int>(rescuableY[r]);
  } else {
    enemyTargetX[i] = static_cast<int>(playerX);
    enemyTargetY[i] = static_cast<int>(playerY);
  }
  HomeOn(i, static_cast<float>(enemyTargetX[i]), static_cast<float>(enemyTargetY[i]), sx);
  DrawGlow(sx, sy, i);
  enemyHitFlash[i] -= 1;
  DrawKindSprite(0.5f * sx, 0.5f * sy, grunt8Image, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  Box shot = KindShotBox(Hunter, enemyX[i], enemyY[i], sx, sy);
  TestShots(Hunter, i, shot, sx, sy);
  // Uses the same box as the shot test, so a rescuable is touched by the area the player can hit.
  HitRescuablesWithEnemy(sx, sy, shot.x, shot.y, shot.w, shot.h, i);
  TestBody(KindBodyBox(Hunter, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateHeavyGunner(float sx, float sy, int i) { return HomingShooterFrame(sx, sy, i, HeavyGunner, grunt3Image, true); }

// Homes and glows like the Hunter but has no timer or hit flash. Rescuables are tested with the
// body box here, not the shot box.
int UpdateInvincible(float sx, float sy, int i) {
  HomeOnShip(i, sx);
  DrawGlow(sx, sy, i);
  DrawSprite(sx, sy, invincibleImage, enemyX[i], enemyY[i], 0, 3, 1.0f, 255, 255, 255);
  ResetDrawState();
  // Removed once the wave is cleared; it cannot be shot dead.
  if (waveCleared == 1) ZapEnemy(i, 0, sx, sy);
  TestShots(Invincible, i, KindShotBox(Invincible, enemyX[i], enemyY[i], sx, sy), sx, sy);
  Box body = KindBodyBox(Invincible, enemyX[i], enemyY[i], sx, sy);
  HitRescuablesWithEnemy(sx, sy, body.x, body.y, body.w, body.h, i);
  TestBody(body, sx, sy);
  return 0;
}

int UpdateGunner(float sx, float sy, int i) { return HomingShooterFrame(sx, sy, i, Gunner, grunt4Image, true); }

// False keeps the sprite upright while it homes.
int UpdateFourWay(float sx, float sy, int i) { return HomingShooterFrame(sx, sy, i, FourWay, fourwayImage, false); }

// Keeps two angles apart: the spin angle turns the sprite, while movement toward the ship uses
// enemyAngle.
int UpdateSpinner(float sx, float sy, int i) {
  enemySpinAngle[i] += spinnerSpinStep;
  HomeOnShip(i, sx);
  enemySpinnerTimer[i] += 1;
  enemyHitFlash[i] -= 1;
  DrawKindSprite(sx, sy, spinnerImage, enemyX[i], enemyY[i], enemySpinAngle[i], 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(Spinner, i, KindShotBox(Spinner, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(Spinner, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

// Homes on the ship and launches shots on its own timer, starting at wave frame 150. The timer
// restarts even when 150 shots are in play, so a blocked launch is skipped and not saved up.
// UpdateLaunchedShots lowers launchedInPlay again when shots are destroyed.
int UpdateLauncher(float sx, float sy, int i) {
  HomeOnShip(i, sx);
  enemyLauncherTimer[i] += 1;
  if (enemyLauncherTimer[i] >= fireIntervalKind10 && waveFrames >= 150) {
    enemyLauncherTimer[i] = 0;
    // One launch per due frame while fewer than 150 are in play.
    if (launchedInPlay < 150) {
      SpawnLaunchedShot(static_cast<int>(enemyX[i]), static_cast<int>(enemyY[i]));
      if (soundOn == 1) PlayEffectKept(explosionChannel, explosionSound);
    }
  }
  enemyHitFlash[i] -= 1;
  DrawKindSprite(sx, sy, invLauncherImage, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  Box shot = KindShotBox(Launcher, enemyX[i], enemyY[i], sx, sy);
  TestShots(Launcher, i, shot, sx, sy);
  HitRescuablesWithEnemy(sx, sy, shot.x, shot.y, shot.w, shot.h, i);
  TestBody(KindBodyBox(Launcher, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateThreeWay(float sx, float sy, int i) { return HomingShooterFrame(sx, sy, i, ThreeWay, threewayImage, true); }

int UpdateDriftGenerator(float sx, float sy, int i) {
  GeneratorFrame(sx, sy, i, DriftGenerator);
  return 0;
}

int UpdateAimedGenerator(float sx, float sy, int i) {
  GeneratorFrame(sx, sy, i, AimedGenerator);
  return 0;
}

int UpdateElectrode(float sx, float sy, int i) {
  HomeOnShip(i, sx);
  enemyElectrodeTimer[i] += 1;
  enemyHitFlash[i] -= 1;
  // The counter runs from 1 to 17 and starts over: 1 to 8 show the first image, 9 to 17 the
  // second. It is shared, so it advances once per live Electrode and the flicker speeds up when
  // there are several.
  if (electrodeAnimFrame > 16) electrodeAnimFrame = 0;
  electrodeAnimFrame += 1;
  int image = electrodeAnimFrame < 9 ? electrode1Image : electrode2Image;
  DrawKindSprite(sx, sy, image, enemyX[i], enemyY[i], enemyAngle[i] - 90, 3, 1.0f, FlashTint(i));
  ResetDrawState();
  TestShots(Electrode, i, KindShotBox(Electrode, enemyX[i], enemyY[i], sx, sy), sx, sy);
  TestBody(KindBodyBox(Electrode, enemyX[i], enemyY[i], sx, sy), sx, sy);
  return 0;
}

int UpdateRingGunner(float sx, float sy, int i) { return HomingShooterFrame(sx, sy, i, RingGunner, orbiter2Image, true); }

int UpdateTripleRing(float sx, float sy, int i) {
  return HomingShooterFrame(sx, sy, i, TripleRing, tripleRingImage, true);
}

// The base point homes on the ship while the visible body circles it at a radius of 10 at scale 1.
// At 5 degrees per frame a full circle takes 72 frames.
int UpdateWobbler(float sx, float sy, int i) {
  HomeOnShip(i, sx);
  enemyPhase[i] += 5;
  enemyAuxX[i] = enemyX[i] + 10 * sx * static_cast<float>(cos_degrees(enemyPhase[i]));
  enemyAuxY[i] = enemyY[i] + 10 * sx * static_cast<float>(sin_degrees(enemyPhase[i]));
  DrawSprite(sx, sy, currentWobblerImage, enemyAuxX[i], enemyAuxY[i], enemyAngle[i] - 90, 3, 1.0f, 255, 255, 255);
  ResetDrawState();
  // Both boxes are built around the circling point, so hits match the drawn sprite and not the
  // base point.
  TestShots(Wobbler, i, ShotBox(25, 25, enemyAuxX[i], enemyAuxY[i], sx, sy), sx, sy);
  TestBody(QuarterBodyBox(25, 25, enemyAuxX[i], enemyAuxY[i], sx, sy), sx, sy);
  return 0;
}
