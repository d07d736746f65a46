/*
 * Checks how the player's shots are fired, moved, drawn and freed, for mouse, digital buttons and
 * aim stick. One slot index is shared by a centre shot and its two side shots, and a shot's
 * position follows from its origin, angle and distance. The aim-and-fire functions also advance
 * shots in flight, so a new shot is already 12 pixels out when the call returns. framesSinceShot
 * gates the firing: tests set it by hand, and a volley puts it back to 0.
 */
#include <cmath>
#include <vector>

#include "player/player_shots.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "tests/player/player_fixture.h"

namespace {

class ShotsTest : public PlayerTest {};

// Adds up the centre flags alone, so a three-way volley counts as one.
int LiveCentreShots() {
  int n = 0;
  for (int s = 0; s < playerShotCapacity; ++s) n += playerShotAlive[s];
  return n;
}

// Returns the lowest live slot, or -1 when there is none, which callers must rule out before
// indexing.
int FirstLiveShot() {
  for (int s = 0; s < playerShotCapacity; ++s)
    if (playerShotAlive[s] == 1) return s;
  return -1;
}

// The pointers lead into the frame's own list, so read them before anything more is drawn or
// presented.
std::vector<const headless::DrawCall*> BulletDraws() {
  std::vector<const headless::DrawCall*> out;
  for (const auto& c : headless::current_frame())
    if (c.op == headless::Op::Image && c.image == bulletImage) out.push_back(&c);
  return out;
}

TEST_F(ShotsTest, AutofireSendsAVolleyEveryFifthFrame) {
  autofireOn = 1;
  headless::set_mouse(600, 240);
  std::vector<int> fired;
  for (int frame = 1; frame <= 20; ++frame) {
    framesSinceShot += 1;  // as the play loop does at the top of a frame
    AimAndFireMouse(sx, sy);
    // A counter back at 0 is the sign that this frame fired.
    if (framesSinceShot == 0) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{5, 10, 15, 20}));
  // The oldest shot has moved in frames 5 to 20, which is 16 steps of 12 pixels, and stands at x =
  // 512. None has left the field yet, so all four are live.
  EXPECT_EQ(LiveCentreShots(), 4);
}

TEST_F(ShotsTest, NoFireWithoutButtonOrAutofire) {
  headless::set_mouse(600, 240);
  framesSinceShot = 10;
  AimAndFireMouse(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 0);
  // The counter is still 10, as the first call fired nothing; the button is the only change
  // between the two calls.
  headless::press_mouse(1);
  AimAndFireMouse(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 1);
}

TEST_F(ShotsTest, ThreeWaySideShotsDivergeByTwentyDegrees) {
  threeWayActive = 1;
  autofireOn = 1;
  framesSinceShot = 5;
  headless::set_mouse(600, 240);  // straight to the right: heading 0
  AimAndFireMouse(sx, sy);
  int s = FirstLiveShot();
  ASSERT_GE(s, 0);
  EXPECT_EQ(playerShotSide1Alive[s], 1);
  EXPECT_EQ(playerShotSide2Alive[s], 1);
  EXPECT_NEAR(playerShotX[s], 332.0f, 1e-3f);
  EXPECT_NEAR(playerShotY[s], 240.0f, 1e-3f);
  // With 12 pixels of travel these give offsets of about 11.28 and 4.10. Since y grows downward,
  // side 1 at -20 degrees goes up to y = 235.90 and side 2 down to 244.10.
  const float c = std::cos(20.0f * 3.14159265f / 180.0f), n = std::sin(20.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(playerShotSide1X[s], 320.0f + 12.0f * c, 1e-3f);
  EXPECT_NEAR(playerShotSide1Y[s], 240.0f - 12.0f * n, 1e-3f);
  EXPECT_NEAR(playerShotSide2X[s], 320.0f + 12.0f * c, 1e-3f);
  EXPECT_NEAR(playerShotSide2Y[s], 240.0f + 12.0f * n, 1e-3f);
  auto draws = BulletDraws();
  // The draw order is centre, side 1, side 2, which the indexes below depend on.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_NEAR(draws[0]->rotation, 0.0f, 1e-3f);
  EXPECT_NEAR(draws[1]->rotation, -20.0f, 1e-3f);
  EXPECT_NEAR(draws[2]->rotation, 20.0f, 1e-3f);
  // The aim angle is stored as heading minus 90, so a heading of 0 reads as -90.
  EXPECT_NEAR(lastAimAngle, -90.0f, 1e-3f);
}

TEST_F(ShotsTest, LaserShotShowsFromFortyPixelsOutAsAnOrangeDoubleBeam) {
  laserActive = 1;
  autofireOn = 1;
  framesSinceShot = 5;
  headless::set_mouse(600, 240);
  AimAndFireMouse(sx, sy);
  autofireOn = 0;
  EXPECT_TRUE(BulletDraws().empty());  // 12 pixels
  UpdatePlayerShots(sx, sy);
  UpdatePlayerShots(sx, sy);  // 36 pixels
  // Ends the frame, so the list read below holds only the draws of the step that takes the shot
  // from 36 to 48 pixels.
  present_frame(0);
  UpdatePlayerShots(sx, sy);  // 48 pixels
  auto draws = BulletDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0]->scaleX, 2.0f);
  EXPECT_EQ(draws[0]->r, 255);
  EXPECT_EQ(draws[0]->g, 150);
  EXPECT_EQ(draws[0]->b, 0);
  EXPECT_EQ(draws[0]->blend, 4);
}

TEST_F(ShotsTest, PlainShotShowsFromItsFirstFrameInPurple) {
  autofireOn = 1;
  framesSinceShot = 5;
  headless::set_mouse(600, 240);
  AimAndFireMouse(sx, sy);
  // At 12 pixels the plain shot is already drawn, where a laser shot would still be hidden.
  auto draws = BulletDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_FLOAT_EQ(draws[0]->scaleX, 1.0f);
  EXPECT_EQ(draws[0]->r, 200);
  EXPECT_EQ(draws[0]->g, 0);
  EXPECT_EQ(draws[0]->b, 255);
}

TEST_F(ShotsTest, ShotLeavingTheFieldSparksAndIsFreed) {
  playerShotAlive[3] = 1;
  // The first step of 12 pixels takes the shot to x = 647, past the field's edge at 640.
  playerShotOriginX[3] = 635.0f;
  playerShotOriginY[3] = 100.0f;
  playerShotAngle[3] = 0.0f;
  playerShotDistance[3] = 0.0f;
  UpdatePlayerShots(sx, sy);
  EXPECT_EQ(playerShotAlive[3], 0);
  EXPECT_EQ(BulletDraws().size(), 1u);  // drawn once more
  // This count belongs to shrapnel level 2, which the fixture sets; level 0 below gives no sparks.
  EXPECT_EQ(CountAliveSparks(), 51);
  shrapnelLevel = 0;
  // Removes the sparks of the first half but leaves the slot's origin and angle, so only the flag
  // and the distance need setting again.
  ClearPlayfield();
  playerShotAlive[3] = 1;
  playerShotDistance[3] = 0.0f;
  UpdatePlayerShots(sx, sy);
  EXPECT_EQ(playerShotAlive[3], 0);
  EXPECT_EQ(CountAliveSparks(), 0);
}

TEST_F(ShotsTest, AimMarkerIsARingAHundredPixelsTowardTheMouse) {
  headless::set_mouse(320, 40);  // straight up
  AimAndFireMouse(sx, sy);
  bool found = false;
  for (const auto& c : headless::current_frame()) {
    if (c.op != headless::Op::Oval) continue;
    found = true;
    // The ring's centre is at (320, 140), and an oval is placed by its corner: 5 less on each axis
    // for a width of 10.
    EXPECT_NEAR(c.x, 315.0f, 1.0f);
    EXPECT_NEAR(c.y, 135.0f, 1.0f);
    EXPECT_EQ(c.w, 10.0f);
  }
  // Without this the test would pass when no oval was drawn at all.
  EXPECT_TRUE(found);
}

// Held buttons and the angle they should give, in degrees with 0 to the right, 90 down and 270 up.
struct DigitalCase {
  std::vector<int> held;
  float angle;
};

class DigitalFireTest : public PlayerTest, public ::testing::WithParamInterface<DigitalCase> {};

constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4, kOther = 9;

TEST_P(DigitalFireTest, FireButtonsPickTheAngle) {
  joystickInGame = 1;
  digitalFireOn = 1;
  joyFireUpButton = kUp;
  joyFireDownButton = kDown;
  joyFireLeftButton = kLeft;
  joyFireRightButton = kRight;
  headless::set_joystick_count(1);
  // Every slot gets a recognisable old angle. A held button tied to no direction still fires, and
  // the shot then keeps this 33 from the slot.
  for (int s = 0; s < playerShotCapacity; ++s) {
    playerShotAngle[s] = 33.0f;  // "last use" of every slot
    playerShotSide1Angle[s] = 33.0f;
  }
  for (int b : GetParam().held) headless::set_joystick_button(0, b, 1);
  framesSinceShot = 5;
  AimAndFireJoystick(sx, sy);
  int s = FirstLiveShot();
  ASSERT_GE(s, 0);
  EXPECT_FLOAT_EQ(playerShotAngle[s], GetParam().angle);
  EXPECT_FLOAT_EQ(playerShotSide1Angle[s], GetParam().angle);  // written also without three-way
  EXPECT_EQ(framesSinceShot, 0);
}

// Opposite buttons do not cancel: up with down gives 90, as down alone does, and left with right
// gives 180, as left alone does.
INSTANTIATE_TEST_SUITE_P(
    Table, DigitalFireTest,
    ::testing::Values(DigitalCase{{kDown, kLeft}, 135.0f}, DigitalCase{{kDown, kRight}, 45.0f},
                      DigitalCase{{kUp, kRight}, 315.0f}, DigitalCase{{kUp, kLeft}, 225.0f},
                      DigitalCase{{kDown}, 90.0f}, DigitalCase{{kLeft}, 180.0f}, DigitalCase{{kRight}, 0.0f},
                      DigitalCase{{kUp}, 270.0f}, DigitalCase{{kUp, kDown}, 90.0f},
                      DigitalCase{{kLeft, kRight}, 180.0f}, DigitalCase{{kOther}, 33.0f}));

TEST_F(ShotsTest, DigitalFireNeedsAHeldButtonAndWaitsFiveFrames) {
  joystickInGame = 1;
  headless::set_joystick_count(1);
  framesSinceShot = 5;
  AimAndFireJoystick(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 0);
  headless::set_joystick_button(0, 0, 1);
  // Now the button is held but the wait is one frame short, so each condition is seen to block on
  // its own.
  framesSinceShot = 4;
  AimAndFireJoystick(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 0);
  framesSinceShot = 5;
  AimAndFireJoystick(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 1);
}

TEST_F(ShotsTest, AimStickFiresAlongTheStickOnlyBeyondTheDeadZone) {
  aimStickFireOn = 1;
  digitalFireOn = 0;
  joyAimX = 0.0f;
  joyAimY = 0.9f;  // down
  framesSinceShot = 5;
  AimAndFireJoystick(sx, sy);
  int s = FirstLiveShot();
  ASSERT_GE(s, 0);
  // -270 degrees is the same direction as 90, straight down.
  EXPECT_NEAR(playerShotAngle[s], -270.0f, 1e-3f);
  ClearPlayfield();
  // A full push over this range is about 0.004, inside the dead zone. The playfield was cleared
  // first, so the zero count speaks for this call alone.
  joyAxisRange = 255;
  joyAimY = 1.0f;
  framesSinceShot = 5;
  AimAndFireJoystick(sx, sy);
  EXPECT_EQ(LiveCentreShots(), 0);
}

TEST_F(ShotsTest, FullShotPoolSkipsTheVolleyAndPlayGoesOn) {
  for (int s = 0; s < playerShotCapacity; ++s) {
    playerShotAlive[s] = 1;
    playerShotOriginX[s] = 320.0f;
    playerShotOriginY[s] = 240.0f;
    playerShotDistance[s] = 0.0f;
    playerShotAngle[s] = 0.0f;
  }
  autofireOn = 1;
  framesSinceShot = 5;
  headless::set_mouse(600, 240);
  AimAndFireMouse(sx, sy);
  // A skipped volley leaves the counter alone, so the wait does not start over.
  EXPECT_EQ(framesSinceShot, 5);  // nothing fired
  EXPECT_NEAR(playerShotX[0], 332.0f, 1e-3f);  // the shots in flight moved on
}

}  // namespace
