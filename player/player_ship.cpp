// The ship: screen bounds, friction, input (keyboard and mouse, or the two
// sticks of a gamepad), speed limit, movement, drawing, and the pickups of
// rescuables and power-up orbs.
#include "player/player_ship.h"

#include "platform/platform.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// Speed lost per frame, and also the band around zero that LimitSpeed cuts to a standstill;
// ApplyFriction relies on that.
constexpr float kFriction = 0.3f;
constexpr float kMaxSpeed = 3.0f;

enum class Control { KeyboardMouse, Joystick };

// Adds a non-negative amount to the score, saturating at the int range.
void AddScore(long long amount) {
  long long s = static_cast<long long>(score) + amount;
  if (s > 2147483647LL) s = 2147483647LL;
  if (s < -2147483647LL - 1) s = -2147483647LL - 1;
  score = static_cast<int>(s);
}

// Runs before the move, so the ship can be drawn up to one step past an edge (633 at scale 1) and
// is pulled back to 630 at the next update.
void ApplyBounds(float scaleX, float scaleY) {
  float maxY = static_cast<float>(static_cast<int>(470.0f * scaleY));
  float maxX = static_cast<float>(static_cast<int>(630.0f * scaleX));
  if (playerY >= maxY) {
    playerY = maxY;
    playerVY = 0.0f;
  }
  if (playerX >= maxX) {
    playerX = maxX;
    playerVX = 0.0f;
  }
  if (playerY <= 10.0f) {
    playerY = 10.0f;
    playerVY = 0.0f;
  }
  if (playerX <= 10.0f) {
    playerX = 10.0f;
    playerVX = 0.0f;
  }
}

// Both tests run in one call: a speed of 0.1 drops to -0.2 and is lifted back to 0.1. Friction
// alone may therefore not bring the ship to rest; the dead band in LimitSpeed does.
void ApplyFriction(float& v) {
  if (v > 0.0f) {
    playerFrictionStep = -kFriction;
    v += playerFrictionStep;
  }
  if (v < 0.0f) {
    playerFrictionStep = kFriction;
    v += playerFrictionStep;
  }
}

void LimitSpeed(float& v) {
  if (v > kMaxSpeed) v = kMaxSpeed;
  if (v < -kMaxSpeed) v = -kMaxSpeed;
  if (v > -kFriction && v < kFriction) v = 0.0f;
}

// The name's index in joyAxisNames picks the reader, so that table and the switch must change
// together. An unknown name leaves the axis at its present value.
float ReadAxis(const Text& name, float current) {
  for (int i = 0; i < joyAxisNameCount; ++i) {
    if (string_compare(name, joyAxisNames[i]) != 0) continue;
    switch (i) {
      case 0: return joystick_axis_x(joystickPort);
      case 1: return joystick_axis_y(joystickPort);
      case 2: return joystick_axis_z(joystickPort);
      case 3: return joystick_axis_r(joystickPort);
      case 4: return joystick_axis_v(joystickPort);
      case 5: return joystick_axis_u(joystickPort);
      case 6: return joystick_hat(joystickPort);
      default: return current;  // a placeholder entry picks no reader
    }
  }
  return current;
}

// One axis past 0.3 after the division is enough: 0.4 with 0.0 counts as out, 0.2 with 0.2 as at
// rest.
bool StickOut(float x, float y) {
  float d = JoyAxisDivisor();
  float sx = x / d, sy = y / d;
  return sx > 0.3f || sx < -0.3f || sy > 0.3f || sy < -0.3f;
}

// A stick velocity of up to 3 either way; clamped before use so a wild value
// can never become infinite or NaN.
float StickVelocity(float value) {
  float v = value / JoyAxisDivisor() * kMaxSpeed;
  // NaN is the only value unequal to itself. It must be caught here, since the comparisons in the
  // limits below, and in LimitSpeed, are false for it.
  if (!(v == v)) return 0.0f;
  if (v > 1.0e6f) return 1.0e6f;
  if (v < -1.0e6f) return -1.0e6f;
  return v;
}

// Only raises the request and shows the texts; lives and playerActive are left alone here.
void SuicideMessages() {
  suicideRequested = 1;
  AddMessageAbovePlayer("Suicide");
  AddMessageAtPlayer("Lives-" + string_from_int(multiplier));
}

// Each held direction adds 1 after friction has taken 0.3, so from rest the speed goes 1.0, 1.7,
// 2.4, then 3.1 cut to 3. Opposite keys cancel out.
void KeyboardInput() {
  if (playerActive == 1 && joystickOn == 0) {
    if (key_down(keyUp) || key_down(38)) playerVY -= 1.0f;
    if (key_down(keyDown) || key_down(40)) playerVY += 1.0f;
    if (key_down(keyLeft) || key_down(37)) playerVX -= 1.0f;
    if (key_down(keyRight) || key_down(39)) playerVX += 1.0f;
    playerAngle = AngleBetween(playerX, playerY, static_cast<float>(mouse_x()), static_cast<float>(mouse_y())) - 90.0f;
  }
  if (survivalMode == 0 && key_hit(keySuicide)) SuicideMessages();
}

// The move stick replaces the speed instead of adding to it; once it is let go, friction slows the
// ship. For the heading, the aim stick wins over the move stick, and with both at rest
// lastAimAngle holds it. FinishVolley in the shots code also writes that angle, so firing by
// button turns the ship while the sticks rest.
void JoystickInput() {
  if (playerActive != 1) return;
  bool moveOut = StickOut(joyMoveX, joyMoveY);
  bool aimOut = StickOut(joyAimX, joyAimY);
  if (moveOut) {
    playerVY = StickVelocity(joyMoveY);
    playerVX = StickVelocity(joyMoveX);
    playerAngle = AngleBetween(playerX, playerY, playerX + joyMoveX, playerY + joyMoveY) - 90.0f;
    if (aimOut) playerAngle = AngleBetween(playerX, playerY, playerX + joyAimX, playerY + joyAimY) - 90.0f;
    lastAimAngle = playerAngle;
  } else if (aimOut) {
    playerAngle = AngleBetween(playerX, playerY, playerX + joyAimX, playerY + joyAimY) - 90.0f;
    lastAimAngle = playerAngle;
  } else {
    playerAngle = lastAimAngle;
  }
  for (int b = 0; b <= 32; ++b) {
    if (!joystick_button_down(b, 0)) continue;
    if (fireHoldoff < 1 && survivalMode == 0 && b == joyButtonSuicide) SuicideMessages();
    if (b == joyButtonPause && pauseDebounce < 0) pauseRequested = 1;
  }
}

void CollectRescuables(float scaleX, float scaleY, int shipX, int shipY, int shipSize) {
  const float r = static_cast<float>(image_width(rescuable2Image));
  for (int i = 0; i < rescuableCount && i < rescuablePoolSize; ++i) {
    int bx = static_cast<int>(rescuableX[i] - r * scaleX / 2.0f);
    int by = static_cast<int>(rescuableY[i] - r * scaleY / 2.0f);
    int bs = static_cast<int>(r * scaleX);
    if (!RectsOverlap(shipX, shipY, shipSize, shipSize, bx, by, bs, bs)) continue;
    if (rescuableAlive[i] != 1) continue;
    PlayEffectReplaced(rescueChannel, rescueSound);
    if (soundOn == 1) set_channel_volume(rescueChannel, 0.4f);
    rescuedCount += 1;
    rescueCombo += 1;
    collectedThisLife += 1;
    // The division comes first and drops the remainder: 12 rescuables need a combo of 6, 14 also
    // need 6, and fewer than 5 need 0, so the first pickup turns the laser on.
    if (rescueCombo >= (rescuableCount / 5) * 3) {
      laserActive = 1;
      if (laserAnnounced == 0) {
        laserAnnounced = 1;
        if (soundOn == 1) {
          PlayEffectReplaced(laserChannel, laserSound);
          AddMessageAbovePlayer("Laser");
        }
      }
    }
    // The combo was raised just above, so the pickup that brings it to 3 already counts 3: with
    // multiplier 2 and difficulty 1 it gives 600.
    AddScore(static_cast<long long>(rescueCombo) * 100 * multiplier * difficulty);
    int emitter = rand_int_range(0, 999);
    SpawnStars(scaleX, scaleY, playerX, playerY, 1.0f, 255, 255, 255, emitter, 20, 3.0f);
    rescuableAlive[i] = 0;
    AddMessageAtPlayer("Combo x" + string_from_int(rescueCombo));
  }
}

// An unlisted type changes nothing, yet CollectPowerUps still uses up the orb.
void ApplyPowerUp(float scaleX, float scaleY, int type, Control control) {
  switch (type) {
    case 0: {
      long long amount = static_cast<long long>(multiplier) * 2000 * difficulty;
      AddScore(amount);
      AddMessageAtPlayer("+" + string_from_int(amount));
      PlayEffectReplaced(scoreUpChannel, scoreUpSound);
      break;
    }
    case 1:
      AddScore(200);
      threeWayActive = 1;
      PlayEffectReplaced(laserChannel, threeWaySound);
      AddMessageAbovePlayer("Three Way!");
      break;
    case 2:
      if (lives < 2147483647) lives += 1;
      PlayEffectReplaced(oneUpChannel, oneUpSound);
      AddMessageAtPlayer(control == Control::KeyboardMouse ? "1-UP!" : "1-UP");
      break;
    case 3: {
      playerInvincible = 1;
      laserActive = 1;
      threeWayActive = 1;
      int emitter = rand_int_range(0, 999);
      SpawnBurst(scaleX, scaleY, playerX, playerY, 3.0f, 255, 255, 255, emitter);
      PlayEffectReplaced(oneUpChannel, invincibleSound);
      AddMessageAtPlayer("Invincible!");
      AddMessageAbovePlayer("Excellent!");
      break;
    }
    default: break;
  }
}

void CollectPowerUps(float scaleX, float scaleY, int shipX, int shipY, int shipSize, Control control) {
  for (int p = 0; p < powerUpCapacity; ++p) {
    if (powerUpAlive[p] != 1) continue;
    // powerUpX and powerUpY are the orb's centre; its 64 by 64 box is not scaled with the screen.
    if (!RectsOverlap(shipX, shipY, shipSize, shipSize, powerUpX[p] - 32, powerUpY[p] - 32, 64, 64)) continue;
    set_channel_volume(laserChannel, 2.0f);
    ApplyPowerUp(scaleX, scaleY, powerUpType[p], control);
    powerUpAlive[p] = 0;
  }
}

// The order matters: friction acts before input so that a held key can still bring full speed, the
// limit acts last before the move, and pickups are tested at the new position.
int UpdatePlayer(float scaleX, float scaleY, Control control) {
  if (control == Control::Joystick) {
    count_joysticks();
    joyMoveX = ReadAxis(joyMoveXAxis, joyMoveX);
    joyMoveY = ReadAxis(joyMoveYAxis, joyMoveY);
    joyAimX = ReadAxis(joyAimXAxis, joyAimX);
    joyAimY = ReadAxis(joyAimYAxis, joyAimY);
  }
  ApplyBounds(scaleX, scaleY);
  ApplyFriction(playerVY);
  ApplyFriction(playerVX);
  if (control == Control::KeyboardMouse) KeyboardInput();
  else JoystickInput();
  LimitSpeed(playerVY);
  LimitSpeed(playerVX);
  playerX += playerVX * scaleX;
  playerY += playerVY * scaleY;

  DrawSprite(scaleX, scaleY, blueFlatImage, playerX, playerY, playerAngle, 3, 1.0f, 255, 255, 255);
  set_draw_alpha(0.3f);
  set_blend_mode(BLEND_LIGHT);
  draw_image(blobImage, playerX, playerY);
  ResetDrawState();

  const float w = static_cast<float>(image_width(blueFlatImage));
  // The pickup box is half the image's width, centred on the ship: a 64-pixel image at scale 1
  // gives x - 16 to x + 16. The same scaleX serves both sides, so the box stays square.
  int shipX = static_cast<int>(playerX - w * scaleX / 4.0f);
  int shipY = static_cast<int>(playerY - w * scaleX / 4.0f);
  int shipSize = static_cast<int>(w * scaleX / 2.0f);
  CollectRescuables(scaleX, scaleY, shipX, shipY, shipSize);
  CollectPowerUps(scaleX, scaleY, shipX, shipY, shipSize, control);
  ResetDrawState();
  return 0;
}

}  // namespace

int UpdatePlayerKeyboardMouse(float scaleX, float scaleY) {
  return UpdatePlayer(scaleX, scaleY, Control::KeyboardMouse);
}

// Refreshes joyAimX and joyAimY, which AimAndFireJoystick reads for firing.
int UpdatePlayerJoystick(float scaleX, float scaleY) { return UpdatePlayer(scaleX, scaleY, Control::Joystick); }
