// The death and suicide sequences driven headless, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/core_controls.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "player/life_loss.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"

namespace {

// Lengths of the two phases in presented frames. A whole sequence is 180 + 40 = 220 frames, and
// frames 1 to 180 are the frozen ones.
constexpr int kFrozen = 180;
constexpr int kWarpIn = 40;

// Distinct images for the pieces whose draws tell the frames apart.
struct Images {
  int backdrop, glow, rock, target;
};

Images& images() {
  // Built once on the first call and shared by all tests. That call has to come after
  // open_graphics, which SetUp takes care of.
  static Images im = [] {
    InitRenderFile();
    Images i{};
    i.backdrop = create_image(115, 121, 1, -1);
    i.glow = create_image(16, 16, 1, -1);
    i.rock = create_image(32, 32, 1, -1);
    i.target = tRender::Create(1024, 1024, 2);
    return i;
  }();
  return im;
}

// Counts whole-image and part-image draws alike, so it does not matter which of the two a piece
// uses.
int CountDraws(const std::vector<headless::DrawCall>& calls, int image) {
  int n = 0;
  for (const auto& c : calls)
    if (c.image == image && (c.op == headless::Op::Image || c.op == headless::Op::ImageRect)) ++n;
  return n;
}

int CountCopies() {
  int n = 0;
  // rfind with position 0 can match only at the start, which makes it a prefix test on the log
  // entry.
  for (const auto& s : headless::gl_log())
    if (s.rfind("CopyTexImage2D", 0) == 0) ++n;
  return n;
}

class LifeLoss : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    seed_random(1234);
    // The game's image globals are pointed at images with distinct handles, so a draw call can be
    // traced back to its piece by handle alone.
    const Images& im = images();
    backgroundImage = im.backdrop;
    blobImage = im.glow;
    asteroid2Image = im.rock;
    feedbackTarget = im.target;
    // The pools are globals and keep what an earlier test left in them.
    ClearAllEntities();
    soundOn = 0;
    musicOn = 0;
    feedbackOn = 0;
    survivalMode = 0;
    asteroidMode = 0;
    // Well below wave 50, where the asteroid belt starts to show outside asteroid mode.
    waveNumber = 3;
    enemySlotCount = 20;
    lives = 3;
    multiplier = 1;
    gameOver = 0;
    endedByNoLives = 0;
    enterHighScore = 0;
    playerX = 100;
    playerY = 100;
  }
  // The hooks capture locals of the test by reference, so none may stay installed once the test
  // body has ended.
  void TearDown() override { headless::set_frame_hook(nullptr); }

  // Per presented frame: how often the backdrop and the warp glows were drawn.
  struct FrameLog {
    // Index 0 belongs to frame 1, so the frozen frames are indices 0 to 179 and the warp-in 180 to
    // 219.
    std::vector<int> backdrop, glow;
  };
  // LoseLife and LoseLivesBySuicide share this signature, so one recorder serves both.
  FrameLog RunRecorded(int (*sequence)(float, float, float, float)) {
    FrameLog log;
    headless::set_frame_hook([&](int) {
      log.backdrop.push_back(CountDraws(headless::last_frame(), backgroundImage));
      log.glow.push_back(CountDraws(headless::last_frame(), blobImage));
    });
    sequence(1.0f, 1.0f, 15.0f, 30.0f);
    headless::set_frame_hook(nullptr);
    return log;
  }
};

TEST_F(LifeLoss, DeathWithNoLivesLeftEndsTheGameAfterTheWholeSequence) {
  // One death takes 0 to -1, and only a count below zero ends the game.
  lives = 0;
  // -1 stands for not seen yet; the hook stores only the first frame in which the flag is up.
  int gameOverSeenAtFrame = -1;
  headless::set_frame_hook([&](int frame) {
    if (gameOver == 1 && gameOverSeenAtFrame < 0) gameOverSeenAtFrame = frame;
  });
  LoseLife(1.0f, 1.0f, 15.0f, 30.0f);
  EXPECT_EQ(lives, -1);
  EXPECT_EQ(gameOver, 1);
  EXPECT_EQ(endedByNoLives, 1);
  EXPECT_EQ(enterHighScore, 1);
  // The game is over from the start, yet every frame still plays.
  EXPECT_EQ(gameOverSeenAtFrame, 1);
  EXPECT_EQ(headless::frames_presented(), kFrozen + kWarpIn);
}

TEST_F(LifeLoss, FrozenFramesAreExactlyOneHundredEightyThenTheWarpIn) {
  for (auto sequence : {&LoseLife, &LoseLivesBySuicide}) {
    // Restarts the frame count for the second sequence. Lives are refilled with it, so neither run
    // ends the game.
    headless::reset();
    lives = 20;
    FrameLog log = RunRecorded(sequence);
    ASSERT_EQ(log.backdrop.size(), static_cast<size_t>(kFrozen + kWarpIn));
    for (int f = 0; f < kFrozen; ++f) {
      EXPECT_EQ(log.backdrop[f], 1) << "frame " << f;
      EXPECT_EQ(log.glow[f], 0) << "frame " << f;
    }
    // The warp-in draws glows only, no backdrop.
    for (int f = kFrozen; f < kFrozen + kWarpIn; ++f) EXPECT_EQ(log.backdrop[f], 0) << "frame " << f;
    int glowFrames = 0;
    // Adds 1 for each frame with at least one glow, however many glows it drew.
    for (int f = kFrozen; f < kFrozen + kWarpIn; ++f) glowFrames += log.glow[f] > 0;
    // A lower bound, not an exact count: a few of the 40 warp-in frames may pass without a glow.
    EXPECT_GT(glowFrames, 30);
  }
}

TEST_F(LifeLoss, BackdropStandsStillWithTheCallersZoomAndTurn) {
  std::vector<headless::DrawCall> backdrops;
  headless::set_frame_hook([&](int) {
    for (const auto& c : headless::last_frame())
      if (c.image == backgroundImage) backdrops.push_back(c);
  });
  backdropAlpha = 0.2f;
  backdropRed = 10;
  backdropGreen = 20;
  backdropBlue = 30;
  // Unusual values for scale, zoom and turn, so a default slipping in would show. The expected
  // backdrop scale is 1.6 * 17.5 = 28, and y is 240 * 1.6 = 384.
  LoseLife(1.6f, 1.6f, 17.5f, 42.0f);
  ASSERT_EQ(backdrops.size(), static_cast<size_t>(kFrozen));
  // Comparing the first and the last frozen frame with the same numbers shows that nothing drifted
  // over the 180 frames between them.
  for (const auto& c : {backdrops.front(), backdrops.back()}) {
    EXPECT_FLOAT_EQ(c.x, 800.0f);
    EXPECT_FLOAT_EQ(c.y, 384.0f);
    EXPECT_FLOAT_EQ(c.scaleX, 1.6f * 17.5f);
    EXPECT_FLOAT_EQ(c.rotation, 42.0f);
    EXPECT_FLOAT_EQ(c.alpha, 0.2f);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.b, 30);
  }
}

struct SuicideCase {
  int lives, multiplier;
  int livesAfter, gameOver;
};

class Suicide : public LifeLoss, public ::testing::WithParamInterface<SuicideCase> {};

// Lives after are lives minus multiplier: 12 - 10 = 2 plays on, 5 - 10 = -5 ends the game. The
// case 10 - 10 = 0 marks the border, since zero lives left is not yet game over.
TEST_P(Suicide, CostsAsManyLivesAsTheMultiplier) {
  const SuicideCase c = GetParam();
  lives = c.lives;
  multiplier = c.multiplier;
  shotHitsThisLife = c.multiplier >= 10 ? 1200 : 150;
  LoseLivesBySuicide(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_EQ(lives, c.livesAfter);
  EXPECT_EQ(multiplier, c.multiplier);
  EXPECT_EQ(gameOver, c.gameOver);
  EXPECT_EQ(endedByNoLives, c.gameOver);
  EXPECT_EQ(enterHighScore, c.gameOver);
  // The length is the same whether or not the game ended.
  EXPECT_EQ(headless::frames_presented(), kFrozen + kWarpIn);
}

INSTANTIATE_TEST_SUITE_P(Cases, Suicide,
                         ::testing::Values(SuicideCase{12, 10, 2, 0}, SuicideCase{5, 10, -5, 1},
                                           SuicideCase{10, 10, 0, 0}, SuicideCase{3, 2, 1, 0}),
                         [](const auto& info) {
                           // Names the cases by their input, as in Lives12AtX10. GoogleTest
                           // accepts only letters, digits and underscores here, and each name must
                           // be unique within the suite.
                           return "Lives" + std::to_string(info.param.lives) + "AtX" +
                                  std::to_string(info.param.multiplier);
                         });

// Per-life values before the loss, and what each kind of loss leaves.
void SetPerLifeState() {
  // Each value differs from what a reset leaves, so a field that was forgotten keeps its number
  // and fails the check.
  playerX = 50;
  playerY = 60;
  playerVX = 3;
  playerVY = -2;
  launchedInPlay = 1;
  waveFrames = 700;
  rescueCombo = 4;
  laserActive = 1;
  threeWayActive = 1;
  laserAnnounced = 1;
  playerInvincible = 1;
  launchedShotCount = 6;
  shotHitsThisLife = 620;
  // With 8 lives, a multiplier of 4 tells the two losses apart: suicide leaves 8 - 4 = 4 and death
  // leaves 8 - 1 = 7.
  multiplier = 4;
  chainKills = 17;
  collectedThisLife = 9;
  lives = 8;
}

// What both kinds of loss reset. The ship returns to the middle of a 640 by 480 field times the
// scale, so 1.6 gives (512, 384).
void ExpectCommonResets(float scaleX, float scaleY) {
  EXPECT_FLOAT_EQ(playerX, 320.0f * scaleX);
  EXPECT_FLOAT_EQ(playerY, 240.0f * scaleY);
  EXPECT_EQ(playerVX, 0.0f);
  EXPECT_EQ(playerVY, 0.0f);
  EXPECT_EQ(launchedInPlay, 0);
  EXPECT_EQ(waveFrames, 0);
  EXPECT_EQ(rescueCombo, 0);
  EXPECT_EQ(laserActive, 0);
  EXPECT_EQ(laserAnnounced, 0);
  EXPECT_EQ(playerInvincible, 0);
  EXPECT_EQ(launchedShotCount, 0);
  EXPECT_EQ(playerActive, 0);
}

// Three-way fire, hits, chain and collected count survive a suicide; the same fields are cleared
// in the death test below.
TEST_F(LifeLoss, SuicideKeepsTheMultiplierAndWhatBuiltIt) {
  SetPerLifeState();
  LoseLivesBySuicide(1.6f, 1.6f, 15.0f, 0.0f);
  ExpectCommonResets(1.6f, 1.6f);
  EXPECT_EQ(lives, 4);
  EXPECT_EQ(threeWayActive, 1);
  EXPECT_EQ(shotHitsThisLife, 620);
  EXPECT_EQ(multiplier, 4);
  EXPECT_EQ(chainKills, 17);
  EXPECT_EQ(collectedThisLife, 9);
}

TEST_F(LifeLoss, DeathResetsEveryPerLifeValue) {
  SetPerLifeState();
  LoseLife(1.6f, 1.6f, 15.0f, 0.0f);
  ExpectCommonResets(1.6f, 1.6f);
  EXPECT_EQ(lives, 7);
  EXPECT_EQ(threeWayActive, 0);
  EXPECT_EQ(shotHitsThisLife, 0);
  EXPECT_EQ(multiplier, 1);
  EXPECT_EQ(chainKills, 0);
  EXPECT_EQ(collectedThisLife, 0);
}

struct ClockCase {
  int survival, minutes, seconds;
  int bonus;
  const char* text;
};

class SurvivalBonus : public LifeLoss, public ::testing::WithParamInterface<ClockCase> {};

// The bonus reads the clock as digits, minutes * 100 + seconds, not as seconds in total: 1:23
// gives 123 and 0:07 gives 7.
TEST_P(SurvivalBonus, ClockLeftBecomesKills) {
  const ClockCase c = GetParam();
  survivalMode = c.survival;
  clockMinutes = c.minutes;
  clockSeconds = c.seconds;
  survivalKills = 1000;
  // No clock gives -1, so in arcade play it proves that the bonus was never written.
  timeBonus = -1;
  bool shown = false;
  headless::set_frame_hook([&](int frame) {
    // The message is looked for in the first frame only, in every slot, so the test does not
    // depend on which slot it was given.
    if (frame != 1) return;
    for (int i = 0; i < messageCapacity; ++i)
      if (messageAlive[i] == 1 && messageText[i] == c.text) shown = true;
  });
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_EQ(survivalKills, 1000 + c.bonus);
  if (c.survival == 1) {
    EXPECT_EQ(timeBonus, c.bonus);
    EXPECT_TRUE(shown) << c.text;
  } else {
    EXPECT_EQ(timeBonus, -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SurvivalBonus,
                         ::testing::Values(ClockCase{1, 1, 23, 123, "Time Bonus 123"},
                                           ClockCase{1, 0, 7, 7, "Time Bonus 7"},
                                           ClockCase{0, 1, 23, 0, "Time Bonus 123"}),
                         [](const auto& info) {
                           return std::string(info.param.survival ? "Survival" : "Arcade") + "At" +
                                  std::to_string(info.param.minutes) + "m" + std::to_string(info.param.seconds) +
                                  "s";
                         });

TEST_F(LifeLoss, SuicideGivesNoTimeBonus) {
  // A clock of 2:05 would be worth 205 on a death; here the kills must stay at 40.
  survivalMode = 1;
  clockMinutes = 2;
  clockSeconds = 5;
  survivalKills = 40;
  LoseLivesBySuicide(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_EQ(survivalKills, 40);
}

TEST_F(LifeLoss, BulletsGoButTheEnemiesStayAndStandStillUntilTheScatter) {
  enemySlotCount = 20;
  // Slots inside the 20 in use, with 19 as the last of them, so a loop that stops one short is
  // caught.
  for (int i : {2, 7, 19}) {
    enemyAlive[i] = 1;
    enemyKind[i] = 1;
    // Each enemy gets a position of its own, so a single step in any frozen frame shows up as a
    // difference.
    enemyX[i] = 300.0f + i;
    enemyY[i] = 200.0f + i;
    enemyHeavyGunnerTimer[i] = 55;
    enemyBulletAlive[i][0] = 1;
    enemyBulletAlive[i][enemyBulletCapacity - 1] = 1;
  }
  // Beyond the wave's slots nothing is touched.
  enemyHeavyGunnerTimer[25] = 9;
  // The last slot of each pool is used to prove that the clearing runs to its end.
  launchedShotAlive[launchedShotCapacity - 1] = 1;
  powerUpAlive[49] = 1;
  playerShotAlive[playerShotCapacity - 1] = 1;
  playerShotDistance[playerShotCapacity - 1] = 1e6f;
  messageAlive[messageCapacity - 1] = 1;
  messageLife[messageCapacity - 1] = 1e6f;

  bool movedWhileFrozen = false;
  headless::set_frame_hook([&](int frame) {
    // Movement is allowed once the warp-in begins, so only the frozen frames count.
    if (frame > kFrozen) return;
    for (int i : {2, 7, 19})
      if (enemyX[i] != 300.0f + i || enemyY[i] != 200.0f + i || enemyBulletAlive[i][0] != 1) movedWhileFrozen = true;
  });
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_FALSE(movedWhileFrozen);
  for (int i : {2, 7, 19}) {
    EXPECT_EQ(enemyAlive[i], 1) << i;
    EXPECT_EQ(enemyHeavyGunnerTimer[i], -1) << i;
    EXPECT_EQ(enemyBulletAlive[i][0], 0) << i;
    EXPECT_EQ(enemyBulletAlive[i][enemyBulletCapacity - 1], 0) << i;
  }
  // The timers of empty slots are set to -1 too, as long as they lie below enemySlotCount.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(enemyHeavyGunnerTimer[i] == -1, true) << i;
  EXPECT_EQ(enemyHeavyGunnerTimer[25], 9);
  EXPECT_EQ(launchedShotAlive[launchedShotCapacity - 1], 0);
  EXPECT_EQ(powerUpAlive[49], 0);
  EXPECT_EQ(playerShotAlive[playerShotCapacity - 1], 0);
  EXPECT_EQ(messageAlive[messageCapacity - 1], 0);
}

TEST_F(LifeLoss, ShotsInFlightAndOrbsMoveOnButNothingFires) {
  // Autofire and a held button would both call for shots, so a silent gun means that firing is
  // left out of the frozen frames.
  autofireOn = 1;
  headless::press_mouse(1);
  playerShotAlive[0] = 1;
  playerShotOriginX[0] = playerShotOriginY[0] = 320.0f;
  playerShotAngle[0] = 0.0f;
  playerShotDistance[0] = 0.0f;
  powerUpAlive[3] = 1;
  powerUpX[3] = 200;
  powerUpY[3] = 200;
  powerUpAge[3] = 0;
  float shotDistanceAt5 = -1;
  int orbAgeAt5 = -1, mostShots = 0;
  headless::set_frame_hook([&](int frame) {
    int shots = 0;
    for (int i = 0; i < playerShotCapacity; ++i) shots += playerShotAlive[i];
    // Keeps the highest number of shots alive at once. The one placed above may fly on, so more
    // than 1 would mean a new shot.
    if (frame <= kFrozen) mostShots = std::max(mostShots, shots);
    if (frame == 5) {
      shotDistanceAt5 = playerShotDistance[0];
      orbAgeAt5 = powerUpAge[3];
    }
  });
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  headless::release_mouse(1);
  autofireOn = 0;
  EXPECT_GT(shotDistanceAt5, 0.0f);
  // The orb starts at age 0 and ages by one each frame, so it is 5 at frame 5.
  EXPECT_EQ(orbAgeAt5, 5);
  EXPECT_LE(mostShots, 1);
}

TEST_F(LifeLoss, ShipExplodesIntoSparksThatAreGoneAfterwards) {
  int busyAtFirstFrame = 0;
  headless::set_frame_hook([&](int frame) {
    if (frame != 1) return;
    for (int e = 0; e < sparkEmitterCapacity; ++e) busyAtFirstFrame += sparkEmitterBusy[e];
  });
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_GE(busyAtFirstFrame, 1);
  // Busy flags and particles are checked separately, since a freed emitter could still hold live
  // particles. ASSERT stops at the first leftover instead of reporting every slot.
  for (int e = 0; e < sparkEmitterCapacity; ++e) {
    ASSERT_EQ(sparkEmitterBusy[e], 0) << e;
    for (int p = 0; p < sparkParticleCapacity; ++p) ASSERT_EQ(sparkAlive[e][p], 0) << e << "," << p;
  }
}

TEST_F(LifeLoss, ChannelsOfPlayStopWhileMusicAndJinglesPlayOn) {
  std::vector<int16_t> pcm(4410, 1000);
  // 4410 samples at 44100 Hz last a tenth of a second, so the sound has to loop; otherwise the
  // channels would fall silent by themselves and prove nothing.
  const int loop = core::sound_add_pcm(pcm, 1, 44100, true);
  int* stopped[] = {&zapChannel,       &spareChannel1, &hitChannel,  &rescueDyingChannel, &explosionChannel,
                    &scoreUpChannel,   &oneUpChannel,  &laserChannel, &warpChannel,       &rescueChannel};
  // These must still be playing at the end. A channel added to the game belongs in one of the two
  // lists.
  int* kept[] = {&menuMusicChannel, &gameMusicChannel, &enemyShotChannel, &electricChannel,
                 &rezInChannel,     &completeChannel,  &gameOverChannel,  &spareChannel2};
  for (int* ch : stopped) {
    *ch = alloc_channel();
    play_sound(loop, *ch);
  }
  for (int* ch : kept) {
    *ch = alloc_channel();
    play_sound(loop, *ch);
  }
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  for (int* ch : stopped) EXPECT_EQ(channel_playing(*ch), 0);
  for (int* ch : kept) EXPECT_EQ(channel_playing(*ch), 1);
}

// The destroy sound rings on past the sequence (no stopped channel holds it),
// and only when sound is on.
TEST_F(LifeLoss, DestroySoundPlaysOnAChannelNothingStops) {
  std::vector<int16_t> pcm(4410, 1000);
  const int loop = core::sound_add_pcm(pcm, 1, 44100, true);
  // SetUp does not restore this global, so the test puts the old sound back itself.
  const int keptDestroySound = destroySound;
  destroySound = loop;
  for (int on : {1, 0}) {
    soundOn = on;
    // Voices from earlier runs may still be sounding, the looped one from the first pass among
    // them, so only the difference counts: one more with sound on, none with it off.
    const int before = core::mixer_active_voices();
    LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
    EXPECT_EQ(core::mixer_active_voices() - before, on) << "sound " << on;
  }
  soundOn = 0;
  destroySound = keptDestroySound;
}

// Every frozen frame shows the heads-up display of the mode being played.
TEST_F(LifeLoss, FrozenFramesShowTheHudOfTheMode) {
  struct Case {
    int survival, asteroid;
    const char* shown;
    const char* absent;
  };
  // The second case sets both modes: survival takes precedence and shows the kills, not the time.
  for (const Case c : {Case{1, 0, "Kills: ", "Wave: "}, Case{1, 1, "Kills: ", "Wave: "},
                       Case{0, 1, "Time : ", "Kills: "}, Case{0, 0, "Wave: ", "Time : "}}) {
    // Restarts frame numbering at 1, which the hook's comparison with kFrozen relies on.
    headless::reset();
    survivalMode = c.survival;
    asteroidMode = c.asteroid;
    lives = 5;
    int framesShowing = 0, framesWithOther = 0;
    headless::set_frame_hook([&](int frame) {
      if (frame > kFrozen) return;
      bool shown = false, other = false;
      for (const auto& call : headless::last_frame()) {
        if (call.op != headless::Op::Text) continue;
        // Matches the label at the start of the text, because the number behind it varies.
        shown |= call.text.rfind(c.shown, 0) == 0;
        other |= call.text.rfind(c.absent, 0) == 0;
      }
      framesShowing += shown;
      framesWithOther += other;
    });
    LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
    headless::set_frame_hook(nullptr);
    EXPECT_EQ(framesShowing, kFrozen) << c.survival << "," << c.asteroid;
    EXPECT_EQ(framesWithOther, 0) << c.survival << "," << c.asteroid;
  }
  survivalMode = 0;
  asteroidMode = 0;
}

TEST_F(LifeLoss, KeysPressedDuringTheSequenceAreDropped) {
  // Pressed in mid-sequence. If the press outlived the sequence, key_hit would report it
  // afterwards and the game would act on it.
  headless::at_frame(100, [] { headless::press_key(32); });
  headless::set_frame_hook([](int frame) {
    // Let the input queue run once mid-sequence.
    if (frame == 101) key_down(13);
  });
  LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
  EXPECT_EQ(key_hit(32), 0);
}

TEST_F(LifeLoss, FeedbackLayerOnlyWhenAllowedAndCalledFor) {
  struct Case {
    int option, waveFeedback, copies;
  };
  // One copy per frozen frame when both the option and the wave ask for feedback, and none when
  // either is off.
  for (const Case c : {Case{1, 1, kFrozen}, Case{0, 1, 0}, Case{1, 0, 0}}) {
    headless::reset();
    // CountCopies reads the whole log, so it has to start empty for each case.
    headless::clear_gl_log();
    feedbackOn = c.option;
    waveFeedbackOn = c.waveFeedback;
    playerInvincible = 0;
    torvelMode = 0;
    waveCleared = 0;
    LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
    EXPECT_EQ(CountCopies(), c.copies) << c.option << c.waveFeedback;
  }
  // SetUp does not touch waveFeedbackOn, so it is switched off here for the tests that follow.
  waveFeedbackOn = 0;
  feedbackOn = 0;
}

TEST_F(LifeLoss, AsteroidBeltScrollsThroughTheFrozenFramesOnlyWhereItBelongs) {
  struct Case {
    int asteroid, wave;
    bool belt;
  };
  // Asteroid mode shows the belt on any wave. Otherwise it starts at wave 50, with 49 as the last
  // wave without it. Three deaths take the 3 lives to 0, so no case ends the game.
  for (const Case c : {Case{1, 3, true}, Case{0, 50, true}, Case{0, 49, false}}) {
    headless::reset();
    asteroidMode = c.asteroid;
    waveNumber = c.wave;
    int rocks = 0;
    headless::set_frame_hook([&](int frame) {
      if (frame <= kFrozen) rocks += CountDraws(headless::last_frame(), asteroid2Image);
    });
    LoseLife(1.0f, 1.0f, 15.0f, 0.0f);
    // Each rock is drawn five times a frame, so the total is 180 * beltRockCapacity * 5.
    EXPECT_EQ(rocks, c.belt ? kFrozen * beltRockCapacity * 5 : 0) << c.asteroid << "," << c.wave;
  }
  asteroidMode = 0;
}

}  // namespace
