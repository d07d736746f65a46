// Aiming and firing, and the flight of the player's shots. A slot holds a
// centre shot and two side shots (three-way), each with its own alive flag;
// a volley needs more than four frames since the last one.
#include "player/player_shots.h"

#include "platform/platform.h"
#include "player/particles.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

constexpr float kShotSpeed = 12.0f;  // logical pixels per frame, times scaleX
// Degrees by which each side shot is turned from the centre shot: 90 gives 70 and 110.
constexpr float kSideSpread = 20.0f;

// The counter is only set to zero here, by FinishVolley; 5 is the first count that allows a
// volley.
bool CanFire() { return framesSinceShot > 4; }

// Takes a slot for a volley and sets everything but the angles; -1 when all
// centre shots are in flight (the volley is skipped).
int BeginVolley() {
  int j = ProbeFreeSlot(playerShotAlive, playerShotCapacity);
  if (j < 0) return -1;
  playerShotAlive[j] = 1;
  // The ship's position is stored as the origin because each later position is worked out from it,
  // so a shot in flight does not follow the ship.
  playerShotOriginX[j] = playerX;
  playerShotOriginY[j] = playerY;
  if (threeWayActive == 1) {
    playerShotSide1Alive[j] = 1;
    playerShotSide2Alive[j] = 1;
    playerShotSide1OriginX[j] = playerX;
    playerShotSide1OriginY[j] = playerY;
    playerShotSide2OriginX[j] = playerX;
    playerShotSide2OriginY[j] = playerY;
  }
  return j;
}

// Restarts the wait between volleys and stores the ship's drawing angle, which is the flight angle
// less 90, for JoystickInput to use while the sticks rest.
void FinishVolley(int j, float angle) {
  lastAimAngle = angle - 90.0f;
  playerShotDistance[j] = 0.0f;
  playerShotSide1Distance[j] = 0.0f;
  playerShotSide2Distance[j] = 0.0f;
  framesSinceShot = 0;
}

// With no free slot it returns before FinishVolley, so the wait is not restarted and the next
// frame can try again.
void FireVolley(float angle) {
  int j = BeginVolley();
  if (j < 0) return;
  playerShotAngle[j] = angle;
  if (threeWayActive == 1) {
    playerShotSide1Angle[j] = angle;
    playerShotSide2Angle[j] = angle;
  }
  FinishVolley(j, angle);
}

// The ship's steering uses the same 0.3 threshold, so the aim stick turns the ship and fires from
// the same deflection.
bool StickOut(float x, float y) {
  float d = JoyAxisDivisor();
  float sx = x / d, sy = y / d;
  return sx > 0.3f || sx < -0.3f || sy > 0.3f || sy < -0.3f;
}

bool OutsideField(float scaleX, float scaleY, float x, float y) {
  return x > 640.0f * scaleX || x < 0.0f || y > 480.0f * scaleY || y < 0.0f;
}

// Any shrapnelLevel above 0 is enough here, while a burst particle needs exactly 2. The count of
// 50 makes 51 sparks, if the random emitter is not busy.
void SparkOffField(float scaleX, float scaleY, float x, float y) {
  if (shrapnelLevel > 0) {
    int emitter = rand_int_range(0, 999);
    SpawnSparks(scaleX, scaleY, x, y, 0.2f, 255, 0, 200, emitter, 50, 7.0f * scaleX);
  }
}

// Shots are hidden close to the ship, though they move all the same. At scaleX 1 a plain shot has
// gone 12 on its first update and shows at once; a laser shot goes 12, 24, 36 and first shows at
// 48.
void DrawShot(float scaleX, float scaleY, float x, float y, float angle, float distance) {
  if (laserActive == 1) {
    if (distance > 40.0f) DrawSprite(2.0f * scaleX, scaleY, bulletImage, x, y, angle, 4, 0.8f, 255, 150, 0);
  } else if (distance > 10.0f) {
    DrawSprite(scaleX, scaleY, bulletImage, x, y, angle, 4, 0.9f, 200, 0, 255);
  }
}

// Moves and draws one side shot; flight is its stored angle turned by `turn`.
void UpdateSideShot(float scaleX, float scaleY, int& alive, float originX, float originY, float angle,
                    float& distance, float& x, float& y, float turn) {
  if (alive != 1) return;
  distance += kShotSpeed * scaleX;
  float flight = angle + turn;
  x = originX + distance * static_cast<float>(cos_degrees(flight));
  y = originY + distance * static_cast<float>(sin_degrees(flight));
  DrawShot(scaleX, scaleY, x, y, flight, distance);
  if (OutsideField(scaleX, scaleY, x, y)) {
    SparkOffField(scaleX, scaleY, x, y);
    alive = 0;
  }
}

}  // namespace

int AimAndFireMouse(float scaleX, float scaleY) {
  float mx = static_cast<float>(mouse_x());
  float my = static_cast<float>(mouse_y());
  // Measured from mouse to ship and turned by 180 to point at the mouse, then cut to whole
  // degrees. The marker is placed with this value; the shot below takes an uncut angle.
  aimMarkerAngle = static_cast<int>(AngleBetween(mx, my, playerX, playerY) + 180.0f);
  float a = static_cast<float>(aimMarkerAngle);
  int ox = static_cast<int>(playerX + 100.0f * static_cast<float>(cos_degrees(a))) - 5;
  int oy = static_cast<int>(playerY + 100.0f * static_cast<float>(sin_degrees(a))) - 5;
  draw_oval(static_cast<float>(ox), static_cast<float>(oy), 10.0f, 10.0f);
  if (CanFire() && (mouse_down(1) || autofireOn == 1)) FireVolley(AngleBetween(playerX, playerY, mx, my));
  // Moves all shots, the new volley included, so calling UpdatePlayerShots separately in the same
  // frame would move them twice.
  UpdatePlayerShots(scaleX, scaleY);
  return 0;
}

int AimAndFireJoystick(float scaleX, float scaleY) {
  count_joysticks();
  if (aimStickFireOn == 1 && StickOut(joyAimX, joyAimY) && CanFire()) {
    float d = JoyAxisDivisor();
    FireVolley(AngleBetween(playerX, playerY, playerX + joyAimX / d, playerY + joyAimY / d));
  }
  // A stick volley just above has set framesSinceShot to 0, so CanFire stops a second one in the
  // same frame.
  if (digitalFireOn == 1 && CanFire()) {
    bool anyHeld = false;
    for (int b = 0; b <= 50; ++b) {
      if (joystick_button_down(b, 0)) {
        anyHeld = true;
        break;
      }
    }
    if (anyHeld) {
      int j = BeginVolley();
      if (j >= 0) {
        bool up = joystick_button_down(joyFireUpButton, 0) != 0;
        bool down = joystick_button_down(joyFireDownButton, 0) != 0;
        bool left = joystick_button_down(joyFireLeftButton, 0) != 0;
        bool right = joystick_button_down(joyFireRightButton, 0) != 0;
        float angle = playerShotAngle[j];
        bool chosen = true;
        // Pairs are tested before single buttons, or down alone would hide down with left. Screen
        // y grows downwards, so down is 90 and up is 270.
        if (down && left) angle = 135.0f;
        else if (down && right) angle = 45.0f;
        else if (up && right) angle = 315.0f;
        else if (up && left) angle = 225.0f;
        else if (down) angle = 90.0f;
        else if (left) angle = 180.0f;
        else if (right) angle = 0.0f;
        else if (up) angle = 270.0f;
        else chosen = false;  // another button: the slot keeps its last angles
        if (chosen) {
          playerShotAngle[j] = angle;
          playerShotSide1Angle[j] = angle;
          playerShotSide2Angle[j] = angle;
        }
        FinishVolley(j, angle);
      }
    }
  }
  UpdatePlayerShots(scaleX, scaleY);
  ResetDrawState();
  return 0;
}

int UpdatePlayerShots(float scaleX, float scaleY) {
  for (int s = 0; s < playerShotCapacity; ++s) {
    if (playerShotAlive[s] == 1) {
      playerShotDistance[s] += kShotSpeed * scaleX;
      float angle = playerShotAngle[s];
      playerShotX[s] = playerShotOriginX[s] + playerShotDistance[s] * static_cast<float>(cos_degrees(angle));
      playerShotY[s] = playerShotOriginY[s] + playerShotDistance[s] * static_cast<float>(sin_degrees(angle));
      if (OutsideField(scaleX, scaleY, playerShotX[s], playerShotY[s])) {
        SparkOffField(scaleX, scaleY, playerShotX[s], playerShotY[s]);
        playerShotAlive[s] = 0;  // still drawn in this frame
      }
      DrawShot(scaleX, scaleY, playerShotX[s], playerShotY[s], angle, playerShotDistance[s]);
      ResetDrawState();
    }
    // Kept outside the centre shot's test, as a side shot can still be flying after its centre has
    // left the field. With three-way off, side shots are neither moved nor drawn.
    if (threeWayActive == 1) {
      UpdateSideShot(scaleX, scaleY, playerShotSide1Alive[s], playerShotSide1OriginX[s], playerShotSide1OriginY[s],
                     playerShotSide1Angle[s], playerShotSide1Distance[s], playerShotSide1X[s], playerShotSide1Y[s],
                     -kSideSpread);
      UpdateSideShot(scaleX, scaleY, playerShotSide2Alive[s], playerShotSide2OriginX[s], playerShotSide2OriginY[s],
                     playerShotSide2Angle[s], playerShotSide2Distance[s], playerShotSide2X[s], playerShotSide2Y[s],
                     kSideSpread);
    }
  }
  ResetDrawState();
  return 0;
}
