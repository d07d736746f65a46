/*
 * Checks particles, orbs, popup messages and the HUD through the global pools and the draw calls
 * that the headless backend records. The spawn and add functions fill pool slots; the update
 * functions then age, move and draw those slots in one step, so a single update gives both new
 * state and something to look up in the current frame. Draw calls pile up until present_frame
 * starts a new frame, which is why tests call it before they look for fresh text or count texts.
 * Expected values are for 640 x 480, where the scale is 1, unless a test opens 1024 x 768, where
 * it is 1.6.
 */
#include <algorithm>
#include <set>

#include "player/huds.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "tests/player/player_fixture.h"

namespace {

class EffectsTest : public PlayerTest {};

// Finds the first text drawn in the current frame that matches exactly, or returns nullptr. The
// result points at the recorded call itself, so read it before presenting or drawing again.
const headless::DrawCall* FindText(const std::string& text) {
  for (const auto& c : headless::current_frame())
    if (c.op == headless::Op::Text && c.text == text) return &c;
  return nullptr;
}

TEST_F(EffectsTest, BurstRingHasTwentySixTruncatedAngles) {
  SpawnBurst(sx, sy, 100.0f, 100.0f, 1.0f, 255, 0, 0, 7);
  // A multiset ignores which slot holds which angle but still notices a repeated or missing one.
  std::multiset<int> angles;
  for (int p = 0; p < burstParticleCapacity; ++p)
    if (burstAlive[7][p]) angles.insert(burstAngle[7][p]);
  // The angles are about 14.4 degrees apart with the fraction cut off. The step falls slightly
  // short of 14.4, so every fifth angle ends just under a whole number: 71, 143, 215, 287 and 359
  // instead of 72, 144, 216, 288 and 360.
  std::multiset<int> expected = {0,   14,  28,  43,  57,  71,  86,  100, 115, 129, 143, 158, 172,
                                 187, 201, 215, 230, 244, 259, 273, 287, 302, 316, 331, 345, 359};
  EXPECT_EQ(angles, expected);
  EXPECT_EQ(burstEmitterBusy[7], 1);
  EXPECT_EQ(burstCentreX[7], 100);
}

TEST_F(EffectsTest, BusyEmitterSkipsTheEffect) {
  SpawnSparks(sx, sy, 10.0f, 10.0f, 1.0f, 1, 2, 3, 5, 10, 3.0f);
  // The count argument is one less than the number of sparks made: 10 gives 11, and the 0 passed
  // for the stars below gives one. The second call on emitter 5 adds nothing because the emitter
  // is still busy.
  EXPECT_EQ(CountAliveSparks(), 11);
  SpawnSparks(sx, sy, 10.0f, 10.0f, 1.0f, 1, 2, 3, 5, 99, 3.0f);
  EXPECT_EQ(CountAliveSparks(), 11);
  SpawnStars(sx, sy, 10.0f, 10.0f, 1.0f, 1, 2, 3, 6, 0, 3.0f);
  EXPECT_EQ(CountAliveSparks(), 12);
  EXPECT_EQ(sparkEmitterType[6], 2);
}

TEST_F(EffectsTest, FullParticleRowEndsTheEffectEarly) {
  // 99 makes 100 sparks, which fills the emitter's whole row. With the busy flag cleared by hand,
  // the next call gets past the busy check and finds no free particle, so it has to stop without
  // replacing live ones.
  SpawnSparks(sx, sy, 10.0f, 10.0f, 1.0f, 1, 2, 3, 5, 99, 3.0f);
  EXPECT_EQ(CountAliveSparks(), 100);
  sparkEmitterBusy[5] = 0;  // freed while the row is still full
  SpawnSparks(sx, sy, 10.0f, 10.0f, 1.0f, 1, 2, 3, 5, 10, 3.0f);
  EXPECT_EQ(CountAliveSparks(), 100);
}

TEST_F(EffectsTest, SparksLeanRightOnTheirFirstFrameAndDie) {
  SpawnSparks(sx, sy, 300.0f, 200.0f, 1.0f, 255, 255, 255, 3, 20, 2.0f);
  float vx0[100];
  for (int p = 0; p < 100; ++p) vx0[p] = sparkVX[3][p];
  UpdateParticles(sx, sy);
  for (int p = 0; p < 100; ++p) {
    if (!sparkAlive[3][p]) continue;
    // The first update adds 0.25 to the horizontal speed of every spark that is still alive,
    // whatever direction it started in.
    EXPECT_NEAR(sparkVX[3][p] - vx0[p], 0.25f, 1e-4f);
  }
  for (int f = 0; f < 60; ++f) UpdateParticles(sx, sy);
  EXPECT_EQ(CountAliveSparks(), 0);
  EXPECT_EQ(sparkEmitterBusy[3], 0);
}

TEST_F(EffectsTest, OrbMovesBouncesAndExpiresAfterFiveHundredUpdates) {
  SpawnPowerUp(638, 100, 3, 0, 0);
  int j = static_cast<int>(std::find(std::begin(powerUpAlive), std::end(powerUpAlive), 1) - std::begin(powerUpAlive));
  ASSERT_LT(j, powerUpCapacity);
  EXPECT_FLOAT_EQ(powerUpOrbitAngle[j][5], 300.0f);
  UpdatePowerUps(sx, sy);
  // The orb moves first and is checked against the edge afterwards, so it overshoots to 638 + 3 =
  // 641 before its velocity flips, and the next update brings it back to 638.
  EXPECT_EQ(powerUpX[j], 641);
  EXPECT_EQ(powerUpVX[j], -3);
  UpdatePowerUps(sx, sy);
  EXPECT_EQ(powerUpX[j], 638);
  // Two updates are already done and this loop adds 497, which makes 499. The orb must still be
  // alive then and vanish on the 500th.
  for (int f = 2; f < 499; ++f) UpdatePowerUps(sx, sy);
  EXPECT_EQ(powerUpAlive[j], 1);
  UpdatePowerUps(sx, sy);
  EXPECT_EQ(powerUpAlive[j], 0);
}

TEST_F(EffectsTest, OrbStepTruncatesTowardZeroAtTheLargeScale) {
  Open(1024, 768);
  SpawnPowerUp(100, 100, 3, -3, 0);
  int j = static_cast<int>(std::find(std::begin(powerUpAlive), std::end(powerUpAlive), 1) - std::begin(powerUpAlive));
  UpdatePowerUps(sx, sy);
  // At scale 1.6 a velocity of 3 moves the orb 4.8 pixels. The new position is what loses its
  // fraction: 104.8 becomes 104 and 95.2 becomes 95. Cutting the step itself to 4 would have given
  // 96 for y.
  EXPECT_EQ(powerUpX[j], 104);
  EXPECT_EQ(powerUpY[j], 95);
}

TEST_F(EffectsTest, InvincibilityOrbSparksAreGreen) {
  SpawnPowerUp(100, 100, 0, 0, 3);
  UpdatePowerUps(sx, sy);
  int sparks = 0;
  for (const auto& c : headless::current_frame()) {
    if (c.op == headless::Op::Image && c.image == powerUpSparkImages[3]) {
      ++sparks;
      EXPECT_EQ(c.r, 0);
      EXPECT_EQ(c.g, 255);
      EXPECT_EQ(c.b, 0);
    }
  }
  EXPECT_EQ(sparks, 2);
}

TEST_F(EffectsTest, PopupStartsAtTheShipAndRisesWhileFading) {
  AddMessageAtPlayer("Combo x3");
  UpdateMessages(sx);
  const auto* t = FindText("Combo x3");
  ASSERT_NE(t, nullptr);
  // The popup is stored 20 pixels left of the ship and 35 above it, and drawing takes off another
  // 10, half the ship's width. The first update has already raised it by 0.5 and lowered its alpha
  // by 0.02.
  EXPECT_FLOAT_EQ(t->x, 320.0f - 20.0f - 10.0f);
  EXPECT_FLOAT_EQ(t->y, 240.0f - 35.0f - 0.5f);
  EXPECT_NEAR(t->alpha, 0.98f, 1e-4f);
  EXPECT_FLOAT_EQ(t->scaleX, 0.5f);
  // This brings the total to 50 updates, which the message survives; the 51st removes it.
  for (int f = 1; f < 50; ++f) UpdateMessages(sx);
  EXPECT_EQ(CountLiveMessages("Combo x3"), 1);  // 50 visible frames
  UpdateMessages(sx);
  EXPECT_EQ(CountLiveMessages("Combo x3"), 0);
}

TEST_F(EffectsTest, FightShowsTheWaveTitleOrBonus) {
  waveNumber = 7;
  AddMessageAt("Fight!", 4, 240);
  UpdateMessages(sx);
  // "Fight!" is only a key that is replaced when the message is drawn. The same live message
  // therefore changes its wording once waveNumber changes between frames.
  const auto* t = FindText("Wave 7");
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 50.0f);
  EXPECT_FLOAT_EQ(t->scaleX, 3.5f);
  present_frame(0);
  waveNumber = 21;
  UpdateMessages(sx);
  EXPECT_NE(FindText("Bonus!!!"), nullptr);
}

TEST_F(EffectsTest, RescueWavesHidePlainPopupsButShowTheCountdown) {
  waveNumber = 31;
  AddMessageAt("Help!", 100, 100);
  AddMessageAt("3", 50, 240);
  UpdateMessages(sx);
  EXPECT_EQ(FindText("Help!"), nullptr);
  ASSERT_NE(FindText("3"), nullptr);
  EXPECT_FLOAT_EQ(FindText("3")->scaleX, 2.0f);
}

TEST_F(EffectsTest, BonusLabelsCarryTheirCounts) {
  shotHitsThisLife = 120;
  collectedThisLife = 9;
  multiplier = 2;
  AddMessageAt("Shot ", 4, 240);
  AddMessageAt("Collected ", 4, 240);
  UpdateMessages(sx);
  // The count is drawn as a text of its own beside the label, in a column that differs for the two
  // labels. The x20 goes with a multiplier of 2.
  ASSERT_NE(FindText("120 x20"), nullptr);
  EXPECT_FLOAT_EQ(FindText("120 x20")->x, 300.0f);
  ASSERT_NE(FindText("9 x20"), nullptr);
  EXPECT_FLOAT_EQ(FindText("9 x20")->x, 450.0f);
}

TEST_F(EffectsTest, WaveClearIsLargerOnTheLargeScreen) {
  AddMessageAt("Wave Clear!", 50, 240);
  UpdateMessages(1.0f);
  EXPECT_FLOAT_EQ(FindText("Wave Clear!")->scaleX, 2.5f);
  present_frame(0);
  // The size follows the scale passed in, not the opened window, which stays at 640 x 480
  // throughout this test.
  UpdateMessages(1.6f);
  EXPECT_FLOAT_EQ(FindText("Wave Clear!")->scaleX, 3.5f);
}

TEST_F(EffectsTest, ArcadeHudColumnsMoveRightAtTheLargeScale) {
  Open(1024, 768);
  score = 1234;
  multiplier = 2;
  shotHitsThisLife = 437;
  waveNumber = 12;
  lives = 3;
  DrawArcadeHud(sx, sy);
  ASSERT_NE(FindText("Score: 1234"), nullptr);
  EXPECT_FLOAT_EQ(FindText("Score: 1234")->x, 10.0f);
  EXPECT_FLOAT_EQ(FindText("Score: 1234")->scaleX, 0.75f);
  // Columns other than the score are scaled: 260 x 1.6 = 416, 290 x 1.6 = 464 and 500 x 1.6 = 800.
  // The score keeps its left margin of 10 at either size.
  EXPECT_FLOAT_EQ(FindText("x2")->x, 416.0f);
  EXPECT_FLOAT_EQ(FindText("Wave: 12")->x, 464.0f);
  EXPECT_FLOAT_EQ(FindText("lives: 3")->x, 800.0f);
  // The line counts down to the next full hundred hits: 437 is 37 past 400, which leaves 63.
  ASSERT_NE(FindText("Next Multi in: 63"), nullptr);
  EXPECT_FLOAT_EQ(FindText("Next Multi in: 63")->y, 752.0f);
}

TEST_F(EffectsTest, HudNextMultiplierLineByStep) {
  struct Case {
    int multiplier, hits;
    const char* text;
  } cases[] = {{1, 30, "Next Multi in: 70"}, {4, 900, "Next Multi in: 100"}, {10, 2000, "Multi Max! "}};
  for (const Case& c : cases) {
    present_frame(0);
    multiplier = c.multiplier;
    shotHitsThisLife = c.hits;
    DrawArcadeHud(sx, sy);
    EXPECT_NE(FindText(c.text), nullptr) << c.text;
  }
  present_frame(0);
  // A multiplier of 3 is not one of the steps, so the line is left out and only the other four HUD
  // texts remain.
  multiplier = 3;
  DrawArcadeHud(sx, sy);
  EXPECT_EQ(CurrentTexts().size(), 4u);
}

TEST_F(EffectsTest, ClocksPadTheSecondsOnly) {
  clockMinutes = 0;
  clockSeconds = 9;
  survivalKills = 17;
  DrawSurvivalHud(sx);
  // Seconds are padded to two digits and minutes are not, so 0 minutes and 9 seconds reads 0:09.
  EXPECT_NE(FindText("Time : 0:09"), nullptr);
  EXPECT_NE(FindText("Kills: 17"), nullptr);
  present_frame(0);
  clockMinutes = 12;
  clockSeconds = 30;
  DrawAsteroidHud(sx);
  EXPECT_NE(FindText("Time : 12:30"), nullptr);
}

TEST_F(EffectsTest, WaveHintPulsesSidewaysOnTheFirstTenWaves) {
  waveHintPulse = 1.0f;
  waveHintPulseStep = 0.002f;
  waveNumber = 5;
  DrawWaveHint(sx, sy);
  const auto* t = FindText("Score 50,000 For 1-UP!");
  ASSERT_NE(t, nullptr);
  // The pulse advances before the text is drawn, so the first frame already uses 1.002. It
  // stretches the width only; the height stays at 0.5.
  EXPECT_NEAR(t->scaleX, 1.002f * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t->scaleY, 0.5f);
  EXPECT_FLOAT_EQ(t->y, 450.0f);
  EXPECT_NEAR(t->alpha, 0.7f, 1e-5f);
  present_frame(0);
  waveNumber = 11;
  DrawWaveHint(sx, sy);
  EXPECT_TRUE(CurrentTexts().empty());
  // Wave 11 has no hint, yet the pulse still moves on from 1.002 to 1.004.
  EXPECT_NEAR(waveHintPulse, 1.004f, 1e-5f);
}


// Every announcement at 640 x 480 and at 1024 x 768: its size, its left edge
// at x 50 whatever the scale, and its height where it was added less the
// first frame's rise. Anything not in the list is a small popup by the ship.
struct AnnouncementCase {
  const char* added;
  // Differs from the added text only for "Fight!", which is drawn as the wave title.
  const char* drawn;
  float smallScale, largeScale;
};

TEST_F(EffectsTest, AnnouncementsAreDrawnLargeAtTheLeftEdge) {
  const AnnouncementCase cases[] = {
      {"Survive!", "Survive!", 3.0f, 3.0f},
      {"Checkpoint!", "Checkpoint!", 3.0f, 3.0f},
      {"Invincible!", "Invincible!", 3.0f, 3.0f},
      {"Wave Clear!", "Wave Clear!", 2.5f, 3.5f},
      {"Shot ", "Shot ", 2.0f, 2.0f},
      {"Collected ", "Collected ", 2.0f, 2.0f},
      {"Fight!", "Wave 6", 3.5f, 3.5f},
      {"2x Multi At 50", "2x Multi At 50", 2.0f, 2.0f},
      {"4x Multi At 500", "4x Multi At 500", 2.0f, 2.0f},
      {"10x Multi At 2000", "10x Multi At 2000", 2.0f, 2.0f},
      {"Multiplier Max!", "Multiplier Max!", 2.0f, 2.0f},
      {"Life Bonus x1000", "Life Bonus x1000", 2.0f, 2.0f},
      {"Time Bonus 2500", "Time Bonus 2500", 2.0f, 2.0f},
  };
  for (int large = 0; large < 2; ++large) {
    if (large) Open(1024, 768);
    waveNumber = 6;
    // The time bonus line counts as an announcement only while its number equals this global, so
    // the two must agree.
    timeBonus = 2500;
    for (const AnnouncementCase& c : cases) {
      ClearPlayfield();
      present_frame(0);
      // The x of 4 is deliberately not the expected 50, to show that announcements ignore the
      // position they were added with. The y is kept: 300 less the 0.5 rise gives 299.5.
      AddMessageAt(c.added, 4, 300);
      UpdateMessages(sx);
      const auto* t = FindText(c.drawn);
      ASSERT_NE(t, nullptr) << c.added;
      EXPECT_FLOAT_EQ(t->x, 50.0f) << c.added;
      EXPECT_FLOAT_EQ(t->y, 299.5f) << c.added;
      float want = large ? c.largeScale : c.smallScale;
      EXPECT_FLOAT_EQ(t->scaleX, want) << c.added;
      EXPECT_FLOAT_EQ(t->scaleY, want) << c.added;
      // "Shot " and "Collected " draw their count as a second text, so they produce two draw calls
      // where the others produce one.
      EXPECT_EQ(CurrentTexts().size(), std::string(c.added) == "Shot " || std::string(c.added) == "Collected " ? 2u : 1u)
          << c.added;
    }
  }
}

TEST_F(EffectsTest, NearMissesOfTheAnnouncementsArePlainPopups) {
  waveNumber = 6;
  timeBonus = 2500;
  // The list is matched by exact text; a countdown digit outside the rescue
  // waves and a time bonus that no longer matches are ordinary popups.
  const char* texts[] = {"Shot", "Wave clear!", "Time Bonus 2499", "Life Bonus", "5", "Kills +2", "survive!"};
  for (const char* text : texts) {
    ClearPlayfield();
    present_frame(0);
    AddMessageAt(text, 200, 300);
    UpdateMessages(sx);
    const auto* t = FindText(text);
    ASSERT_NE(t, nullptr) << text;
    EXPECT_FLOAT_EQ(t->x, 200.0f - 10.0f) << text;  // less half the ship's width
    EXPECT_FLOAT_EQ(t->y, 299.5f) << text;
    EXPECT_FLOAT_EQ(t->scaleX, 0.5f) << text;
  }
}

TEST_F(EffectsTest, RescueWavesShowOnlyTheListAndTheCountdownDigits) {
  waveNumber = 41;
  timeBonus = 100;
  // Some of these would be drawn large on other waves, so a rescue wave narrows the list. Of the
  // digits only 1 to 5 count as the countdown, which leaves 6 hidden.
  const char* hidden[] = {"Life Bonus x1000", "Time Bonus 100", "Combo x2", "6", "+400"};
  for (const char* text : hidden) AddMessageAt(text, 200, 300);
  const char* shown[] = {"5", "4", "3", "2", "1", "Checkpoint!"};
  for (const char* text : shown) AddMessageAt(text, 200, 300);
  UpdateMessages(sx);
  for (const char* text : hidden) EXPECT_EQ(FindText(text), nullptr) << text;
  for (const char* text : shown) {
    ASSERT_NE(FindText(text), nullptr) << text;
    EXPECT_FLOAT_EQ(FindText(text)->x, 50.0f) << text;
  }
  EXPECT_FLOAT_EQ(FindText("4")->scaleX, 2.0f);
  // The hidden ones still age and expire with the rest.
  EXPECT_EQ(CountLiveMessages("Combo x2"), 1);
  // One update has run already, so the total is 51, the point at which an ordinary popup expires
  // too.
  for (int f = 1; f < 51; ++f) UpdateMessages(sx);
  EXPECT_EQ(LiveMessages().size(), 0u);
}

TEST_F(EffectsTest, MessagesAtAndAboveTheShipStartOneShipHeightApart) {
  playerX = 400.0f;
  playerY = 300.0f;
  AddMessageAtPlayer("a");
  AddMessageAbovePlayer("b");
  // Which slot a message lands in is not fixed here, so both are found by their text. The -1 marks
  // one that was not found.
  int a = -1, b = -1;
  for (int i = 0; i < messageCapacity; ++i) {
    if (messageAlive[i] != 1) continue;
    if (messageText[i] == "a") a = i;
    if (messageText[i] == "b") b = i;
  }
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_FLOAT_EQ(messageX[a], 380.0f);
  EXPECT_FLOAT_EQ(messageY[a], 265.0f);
  EXPECT_FLOAT_EQ(messageX[b], 380.0f);
  // 300 - 35 = 265 for the message at the ship, and another 35 up gives 230 for the one above it,
  // so the two do not overlap.
  EXPECT_FLOAT_EQ(messageY[b], 230.0f);
  EXPECT_FLOAT_EQ(messageLife[a], 1.0f);
}

// The hint of each of the first ten waves, with its height, at 1024 x 768.
TEST_F(EffectsTest, EachOfTheFirstTenWavesHasItsHintLine) {
  Open(1024, 768);
  const struct {
    const char* text;
    float y;
  } hints[10] = {
      {"Kill All Enemies To Finish Wave!", 450.0f},
      {"Kill Ships, Grab Gold!", 430.0f},
      {"Grab Lots Of Gold For Laser Shots!", 430.0f},
      {"Shoot Enemies Without Dying For Multiplier!", 450.0f},
      {"Score 50,000 For 1-UP!", 450.0f},
      {"Multipliers Available 2x, 4x And 10x!", 450.0f},
      {"Collect Blue For Triple Shot!", 430.0f},
      {"Collect Red For 1-UP!", 450.0f},
      {"Collect Yellow For +2000 x Multiplier!", 450.0f},
      {"Boss Wave!", 450.0f},
  };
  waveHintPulse = 1.0f;
  waveHintPulseStep = 0.002f;
  for (int w = 1; w <= 10; ++w) {
    present_frame(0);
    waveNumber = w;
    DrawWaveHint(sx, sy);
    ASSERT_EQ(CurrentTexts().size(), 1u) << w;
    const auto* t = FindText(hints[w - 1].text);
    ASSERT_NE(t, nullptr) << w;
    EXPECT_FLOAT_EQ(t->x, 10.0f) << w;
    // The heights in the table are for scale 1: 450 becomes 720 and 430 becomes 688. The x of 10
    // is not scaled.
    EXPECT_FLOAT_EQ(t->y, hints[w - 1].y * 1.6f) << w;
    EXPECT_FLOAT_EQ(t->scaleY, 0.75f) << w;
    // The pulse is read after the draw because each call moves it on by one step; the text was
    // drawn with this updated value.
    EXPECT_NEAR(t->scaleX, waveHintPulse * 0.75f, 1e-5f) << w;
  }
}

// The step changes sign only after the pulse has passed a limit, so 1.501 and 0.499 are both
// reached. The second half relies on the negative step left over from the first half.
TEST_F(EffectsTest, HintPulseTurnsAtOneAndAHalfAndAtAHalf) {
  waveNumber = 40;
  waveHintPulse = 1.499f;
  waveHintPulseStep = 0.002f;
  DrawWaveHint(sx, sy);
  EXPECT_NEAR(waveHintPulse, 1.501f, 1e-5f);
  EXPECT_LT(waveHintPulseStep, 0.0f);
  DrawWaveHint(sx, sy);
  EXPECT_NEAR(waveHintPulse, 1.499f, 1e-5f);
  waveHintPulse = 0.501f;
  DrawWaveHint(sx, sy);
  EXPECT_NEAR(waveHintPulse, 0.499f, 1e-5f);
  EXPECT_GT(waveHintPulseStep, 0.0f);
}

TEST_F(EffectsTest, ArcadeHudTextsAndPlacesAtTheSmallScreen) {
  score = 98765;
  multiplier = 10;
  waveNumber = 33;
  lives = 0;
  DrawArcadeHud(sx, sy);
  const struct {
    const char* text;
    float x, y;
  } want[] = {{"Score: 98765", 10, 10}, {"x10", 260, 10}, {"Wave: 33", 290, 10}, {"lives: 0", 500, 10},
              {"Multi Max! ", 500, 470}};
  // Checking the total as well as each text shows that nothing extra is drawn. The coordinates are
  // the unscaled columns, such as 260 and 290.
  ASSERT_EQ(CurrentTexts().size(), 5u);
  for (const auto& w : want) {
    const auto* t = FindText(w.text);
    ASSERT_NE(t, nullptr) << w.text;
    EXPECT_FLOAT_EQ(t->x, w.x) << w.text;
    EXPECT_FLOAT_EQ(t->y, w.y) << w.text;
    EXPECT_FLOAT_EQ(t->scaleX, 0.5f) << w.text;
  }
}

TEST_F(EffectsTest, SurvivalAndAsteroidHudsPlaceTheirColumnsByTheScale) {
  Open(1024, 768);
  survivalKills = 5;
  multiplier = 3;
  clockMinutes = 1;
  clockSeconds = 5;
  score = 70;
  DrawSurvivalHud(sx);
  EXPECT_FLOAT_EQ(FindText("Kills: 5")->x, 10.0f);
  ASSERT_NE(FindText("Multi: x3"), nullptr);
  EXPECT_FLOAT_EQ(FindText("Multi: x3")->x, 464.0f);
  ASSERT_NE(FindText("Time : 1:05"), nullptr);
  EXPECT_FLOAT_EQ(FindText("Time : 1:05")->x, 800.0f);
  EXPECT_FLOAT_EQ(FindText("Time : 1:05")->y, 10.0f);
  EXPECT_FLOAT_EQ(FindText("Time : 1:05")->scaleX, 0.75f);
  present_frame(0);
  DrawAsteroidHud(sx);
  ASSERT_EQ(CurrentTexts().size(), 2u);
  // The asteroid HUD draws the time before the score and has no kills or multiplier line.
  EXPECT_EQ(CurrentTexts()[0], "Time : 1:05");
  EXPECT_FLOAT_EQ(FindText("Score: 70")->x, 10.0f);
}


// A burst by the left edge: after one update the blobs whose direction leans
// far enough left (cos below -0.75 at radius 1.33) are off the screen.
TEST_F(EffectsTest, BurstBlobsLeavingTheScreenLeavePurpleSparksOnlyAtTopShrapnel) {
  for (int level = 0; level <= 2; ++level) {
    ClearPlayfield();
    shrapnelLevel = level;
    SpawnBurst(sx, sy, 1.0f, 240.0f, 1.0f, 255, 255, 255, 7);
    UpdateParticles(sx, sy);
    int offScreen = 0;
    for (int p = 0; p < burstParticleCapacity; ++p) {
      if (burstAlive[7][p]) {
        EXPECT_NEAR(burstRadius[7][p], 1.33f, 1e-5f);
        EXPECT_NEAR(burstExpansion[7][p], 1.33f, 1e-5f);
        EXPECT_GE(burstX[7][p], 0.0f);
      }
    }
    // 143, 158, 172, 187, 201 and 215 degrees.
    offScreen = 26 - CountAliveBursts();
    EXPECT_EQ(offScreen, 6) << level;
    EXPECT_EQ(burstEmitterBusy[7], 0) << level;
    int purple = 0;
    // All emitters are searched by colour because the test does not depend on which ones the
    // leaving blobs use for their sparks.
    for (int e = 0; e < sparkEmitterCapacity; ++e)
      for (int p = 0; p < sparkParticleCapacity; ++p)
        if (sparkAlive[e][p] && sparkRed[e][p] == 150 && sparkGreen[e][p] == 100 && sparkBlue[e][p] == 255) ++purple;
    // Each of the six lost blobs leaves 11 sparks, 66 in all, and only at shrapnelLevel 2. At
    // levels 0 and 1 the blobs disappear without any.
    EXPECT_EQ(purple, level == 2 ? 6 * 11 : 0) << level;
  }
}

TEST_F(EffectsTest, BurstBlobsHangFivePixelsBelowTheirRing) {
  shrapnelLevel = 0;
  SpawnBurst(sx, sy, 300.0f, 200.0f, 0.5f, 10, 20, 30, 9);
  for (int f = 0; f < 3; ++f) UpdateParticles(sx, sy);
  // Expansion 1.33, 1.66, 1.99: radius 4.98 after three frames.
  int checked = 0;
  for (int p = 0; p < burstParticleCapacity; ++p) {
    if (!burstAlive[9][p]) continue;
    EXPECT_NEAR(burstRadius[9][p], 4.98f, 1e-4f);
    float a = static_cast<float>(burstAngle[9][p]);
    // The position is worked out from the stored whole-degree angle, not from the exact fraction.
    // The vertical centre is 205 and not 200, which is the five-pixel drop.
    EXPECT_NEAR(burstX[9][p], 300.0f + 4.98f * static_cast<float>(cos_degrees(a)), 1e-3f);
    EXPECT_NEAR(burstY[9][p], 205.0f + 4.98f * static_cast<float>(sin_degrees(a)), 1e-3f);
    EXPECT_EQ(burstAge[9][p], 53);
    ++checked;
  }
  EXPECT_EQ(checked, 26);
  int blobs = 0;
  for (const auto& c : headless::current_frame()) {
    if (c.op != headless::Op::Image || c.image != blobImage) continue;
    ++blobs;
    EXPECT_FLOAT_EQ(c.scaleX, 0.5f);
    EXPECT_EQ(c.blend, 4);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.b, 30);
  }
  // No frame is presented between the three updates, so the draw calls of all three are still
  // recorded: 26 blobs x 3 = 78.
  EXPECT_EQ(blobs, 26 * 3);
}

}  // namespace
