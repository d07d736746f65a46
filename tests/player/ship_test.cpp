/*
 * Checks the per-frame ship update in its keyboard-and-mouse and joystick forms: movement, field
 * bounds, pickups, orbs, and the suicide and pause requests. The tests adjust globals that the
 * fixture has just reset, script input in the headless backend, and call the update once per
 * simulated frame. Results are then read from the same globals, the live messages or the recorded
 * draw calls. The ship starts at (320, 240), and expected positions are worked out from there.
 */
#include <cmath>

#include "player/player_ship.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "tests/player/player_fixture.h"

namespace {

class ShipTest : public PlayerTest {};

TEST_F(ShipTest, HeldKeyAcceleratesToTheCapAndReleaseDecaysByFriction) {
  headless::set_mouse(600, 240);
  headless::press_key(39);  // right arrow
  // The first frame gives 1.0 and later ones add 0.7, so 2.4 would become 3.1 and the cap holds it
  // at 3.0.
  const float expectedRise[] = {1.0f, 1.7f, 2.4f, 3.0f, 3.0f};
  float x = playerX;
  for (float v : expectedRise) {
    UpdatePlayerKeyboardMouse(sx, sy);
    EXPECT_NEAR(playerVX, v, 1e-4f);
    // The position moves by the new speed within the same frame, not by the speed of the frame
    // before.
    EXPECT_NEAR(playerX, x + v, 1e-3f);
    x = playerX;
    EXPECT_EQ(playerVY, 0.0f);
  }
  headless::release_key(39);
  // Friction takes 0.3 a frame, so the cap of 3.0 is down to 0.6 after eight frames.
  const float expectedFall[] = {2.7f, 2.4f, 2.1f, 1.8f, 1.5f, 1.2f, 0.9f, 0.6f};
  for (float v : expectedFall) {
    UpdatePlayerKeyboardMouse(sx, sy);
    EXPECT_NEAR(playerVX, v, 1e-4f);
  }
  // Around 0.3 the speed snaps to rest instead of creeping or reversing.
  for (int i = 0; i < 3; ++i) UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerVX, 0.0f);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerVX, 0.0f);
}

TEST_F(ShipTest, OppositeKeysCancelAndInactiveShipTakesNoInput) {
  headless::press_key(37);
  headless::press_key(39);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerVX, 0.0f);
  headless::release_key(37);
  // The right arrow is still held here, so the zero speed below comes from the inactive ship and
  // not from missing input.
  playerActive = 0;
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerVX, 0.0f);
  EXPECT_EQ(playerX, 320.0f);
}

struct BoundsCase {
  int width, height;
  float maxX, maxY;
};

class ShipBoundsTest : public PlayerTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ShipBoundsTest, UpperBoundsScaleAndLowerBoundsDoNot) {
  const BoundsCase c = GetParam();
  // SetUp has already opened the base size. Reopening resets the play state and the scales, so the
  // ship's values must be set after it.
  Open(c.width, c.height);
  playerActive = 0;
  playerX = 5000.0f;
  playerY = 5000.0f;
  playerVX = 2.0f;
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerX, c.maxX);
  EXPECT_EQ(playerY, c.maxY);
  // One frame of friction takes only 0.3, so a speed of 2.0 reaches zero here because the bound
  // stops the ship.
  EXPECT_EQ(playerVX, 0.0f);
  playerX = -50.0f;
  playerY = -50.0f;
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerX, 10.0f);
  EXPECT_EQ(playerY, 10.0f);
}

// The upper limits are 630 and 470 times the scale: at 1.6 that gives 1008 and 752. The lower
// limit stays at 10 for both sizes.
INSTANTIATE_TEST_SUITE_P(BothScales, ShipBoundsTest,
                         ::testing::Values(BoundsCase{640, 480, 630.0f, 470.0f},
                                           BoundsCase{1024, 768, 1008.0f, 752.0f}));

TEST_F(ShipTest, ShipIsDrawnWithItsGlow) {
  headless::set_mouse(320, 100);  // straight up from the ship
  UpdatePlayerKeyboardMouse(sx, sy);
  const auto& calls = headless::current_frame();
  int ship = -1, glow = -1;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    if (calls[i].op != headless::Op::Image) continue;
    if (calls[i].image == blueFlatImage) ship = i;
    if (calls[i].image == blobImage) glow = i;
  }
  ASSERT_GE(ship, 0);
  // A higher index means drawn later, so the glow lies over the ship. The two asserts also keep -1
  // from being used as an index below.
  ASSERT_GT(glow, ship);
  EXPECT_NEAR(calls[ship].rotation, -180.0f, 1e-3f);  // heading -90, minus 90
  EXPECT_EQ(calls[glow].blend, 4);
  EXPECT_NEAR(calls[glow].alpha, 0.3f, 1e-6f);
}

// Copies the ship's position at the time of the call, so it has to follow any change to playerX or
// playerY.
void PlaceRescuableOnShip(int slot) {
  rescuableAlive[slot] = 1;
  rescuableX[slot] = playerX;
  rescuableY[slot] = playerY;
}

TEST_F(ShipTest, LaserComesWithTheTwelfthPickupOfTwenty) {
  // The threshold is (20 div 5) x 3 = 12. One rescuable is collected per update, so the combo
  // grows by one each time and eleven pickups stay just short.
  rescuableCount = 20;
  for (int i = 0; i < 11; ++i) {
    PlaceRescuableOnShip(i);
    UpdatePlayerKeyboardMouse(sx, sy);
    EXPECT_EQ(rescuableAlive[i], 0);
    EXPECT_EQ(laserActive, 0) << "pickup " << i + 1;
  }
  PlaceRescuableOnShip(11);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(laserActive, 1);
  EXPECT_EQ(laserAnnounced, 1);
  EXPECT_EQ(CountLiveMessages("Laser"), 1);
  EXPECT_EQ(rescueCombo, 12);
  EXPECT_EQ(rescuedCount, 12);
  EXPECT_EQ(collectedThisLife, 12);
  EXPECT_EQ(CountLiveMessages("Combo x12"), 1);
  // Pickup scores: 100 x combo each, 100 + 200 + ... + 1200.
  EXPECT_EQ(score, 100 * (12 * 13 / 2));
}

TEST_F(ShipTest, SmallWaveGivesLaserAtOnceAndSoundOffSkipsTheAnnouncement) {
  rescuableCount = 4;  // threshold (4 div 5) x 3 = 0
  soundOn = 0;
  PlaceRescuableOnShip(0);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(laserActive, 1);
  // The flag is set even when no message appears, so it does not prove that the text was shown.
  EXPECT_EQ(laserAnnounced, 1);
  EXPECT_EQ(CountLiveMessages("Laser"), 0);
}

TEST_F(ShipTest, ComboPickupScoreUsesMultiplierAndDifficulty) {
  // The pickup raises the combo to 5 before scoring: 100 x 5 x multiplier 2 x difficulty 2 = 2000.
  rescueCombo = 4;
  multiplier = 2;
  difficulty = 2;
  PlaceRescuableOnShip(0);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(score, 2000);
}

TEST_F(ShipTest, DeadRescuableUnderTheShipIsNotCollected) {
  // The position matches the ship exactly, which leaves the alive flag as the one thing preventing
  // a pickup.
  rescuableX[0] = playerX;
  rescuableY[0] = playerY;
  rescuableAlive[0] = 0;
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(rescuedCount, 0);
  EXPECT_EQ(score, 0);
}

// The types used below are 0 for score, 1 for three-way, 2 for an extra life and 3 for
// invincibility.
void PlaceOrbOnShip(int slot, int type) {
  powerUpAlive[slot] = 1;
  powerUpX[slot] = static_cast<int>(playerX) + 30;  // the orb box reaches 32 out
  powerUpY[slot] = static_cast<int>(playerY);
  powerUpType[slot] = type;
}

TEST_F(ShipTest, GoldOrbAddsMultipliedScoreWithItsMessage) {
  // The orb is worth 2000 before the multiplier: 2000 x 4 = 8000, and the message shows the
  // multiplied value.
  multiplier = 4;
  PlaceOrbOnShip(7, 0);
  playerActive = 0;  // collected in the intro frames too
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(powerUpAlive[7], 0);
  EXPECT_EQ(score, 8000);
  EXPECT_EQ(CountLiveMessages("+8000"), 1);
}

TEST_F(ShipTest, ThreeWayOrbAddsFlatPointsAndTheShot) {
  // Were these factors applied, 200 would become 6000; the three-way orb ignores both.
  multiplier = 10;
  difficulty = 3;
  PlaceOrbOnShip(0, 1);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(score, 200);
  EXPECT_EQ(threeWayActive, 1);
  EXPECT_EQ(CountLiveMessages("Three Way!"), 1);
}

TEST_F(ShipTest, ExtraLifeTextDiffersBetweenKeyboardAndJoystickShips) {
  PlaceOrbOnShip(0, 2);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(lives, 5);
  EXPECT_EQ(CountLiveMessages("1-UP!"), 1);
  // A fresh slot and the other update function: the same orb type now announces itself without the
  // exclamation mark.
  PlaceOrbOnShip(1, 2);
  UpdatePlayerJoystick(sx, sy);
  EXPECT_EQ(lives, 6);
  EXPECT_EQ(CountLiveMessages("1-UP"), 1);
}

TEST_F(ShipTest, InvincibilityOrbGivesAllThreePowersAndABurst) {
  PlaceOrbOnShip(0, 3);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(playerInvincible, 1);
  EXPECT_EQ(laserActive, 1);
  EXPECT_EQ(threeWayActive, 1);
  EXPECT_EQ(CountLiveMessages("Invincible!"), 1);
  EXPECT_EQ(CountLiveMessages("Excellent!"), 1);
  EXPECT_EQ(CountAliveBursts(), 26);
  EXPECT_EQ(score, 0);
}

TEST_F(ShipTest, OrbOutOfReachStays) {
  powerUpAlive[0] = 1;
  // 60 pixels out is well past the 32 that the orb box reaches.
  powerUpX[0] = static_cast<int>(playerX) + 60;
  powerUpY[0] = static_cast<int>(playerY);
  powerUpType[0] = 0;
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(powerUpAlive[0], 1);
  EXPECT_EQ(score, 0);
}

TEST_F(ShipTest, SuicideKeyWorksInTheIntroButNeverInSurvival) {
  keySuicide = 83;
  multiplier = 4;
  playerActive = 0;
  headless::tap_key(83);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(suicideRequested, 1);
  EXPECT_EQ(CountLiveMessages("Suicide"), 1);
  EXPECT_EQ(CountLiveMessages("Lives-4"), 1);
  // Cleared by hand, since a request left at 1 would fail the survival check. The key is tapped
  // again so that the mode alone explains the zero.
  suicideRequested = 0;
  survivalMode = 1;
  headless::tap_key(83);
  UpdatePlayerKeyboardMouse(sx, sy);
  EXPECT_EQ(suicideRequested, 0);
}

TEST_F(ShipTest, StickVelocityFollowsTheStickAndAZeroRangeCountsAsOne) {
  joystickInGame = 1;
  headless::set_joystick_count(1);
  headless::set_joystick_axis(0, 'x', 1.0f);
  headless::set_joystick_axis(0, 'y', -0.5f);
  // Dividing by a zero range would give infinity or NaN. Taken as 1, a full push gives speed 3 and
  // a half push 1.5, with no build-up over frames.
  joyAxisRange = 0;
  UpdatePlayerJoystick(sx, sy);
  EXPECT_TRUE(std::isfinite(playerVX));
  EXPECT_FLOAT_EQ(playerVX, 3.0f);
  EXPECT_FLOAT_EQ(playerVY, -1.5f);
  EXPECT_NEAR(playerX, 323.0f, 1e-4f);
  EXPECT_FLOAT_EQ(lastAimAngle, playerAngle);
}

TEST_F(ShipTest, WideAxisRangeKeepsTheStickInItsDeadZone) {
  headless::set_joystick_count(1);
  headless::set_joystick_axis(0, 'x', 1.0f);
  // A full push of 1.0 over a range of 180 is about 0.006, too small to count, so the ship keeps
  // the last aim angle as its heading.
  joyAxisRange = 180;
  lastAimAngle = 42.0f;
  UpdatePlayerJoystick(sx, sy);
  EXPECT_EQ(playerVX, 0.0f);
  EXPECT_EQ(playerAngle, 42.0f);
}

TEST_F(ShipTest, JoystickSuicideAndPauseButtonsReadPortZero) {
  headless::set_joystick_count(1);
  joyButtonSuicide = 5;
  joyButtonPause = 6;
  // The fixture starts this at 50; it is lowered here so that the pause button takes effect at
  // once.
  pauseDebounce = -1;
  headless::set_joystick_button(0, 5, 1);
  headless::set_joystick_button(0, 6, 1);
  UpdatePlayerJoystick(sx, sy);
  EXPECT_EQ(suicideRequested, 1);
  EXPECT_EQ(pauseRequested, 1);
  suicideRequested = 0;
  // The button is still down, so it is the holdoff that blocks the second request.
  fireHoldoff = 1;
  UpdatePlayerJoystick(sx, sy);
  EXPECT_EQ(suicideRequested, 0);
}

}  // namespace
