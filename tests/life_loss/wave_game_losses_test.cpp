// A death and a suicide inside the running wave game: the loop hands over to
// the sequences, which block for their frames and bring the wave's intro back.
#include <gtest/gtest.h>

#include <string>

#include "modes/wave_game.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/render_target.h"

namespace {

// Counted in presented frames, 220 together; both loss tests derive their expected frame numbers
// from it.
constexpr int kSequence = 180 + 40;  // frozen frames and warp-in
constexpr int kTrigger = 150;        // well into the first wave's play

// The search is pinned to position 0, so a log entry counts when it begins with the name, whatever
// follows it; the comparison adds 1 or 0.
int CountCopies() {
  int n = 0;
  for (const auto& s : headless::gl_log()) n += s.rfind("CopyTexImage2D", 0) == 0;
  return n;
}

class WaveGameLosses : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    seed_random(77);
    InitRenderFile();
    // Function-local statics are initialised once per process, so later tests reuse the handles
    // from the first SetUp while the globals are assigned anew.
    static const int target = tRender::Create(1024, 1024, 2);
    static const int backdrop = create_image(115, 121, 1, -1);
    feedbackTarget = target;
    backgroundImage = backdrop;
    soundOn = 0;
    musicOn = 0;
    feedbackOn = 0;
    turboMode = 0;
    difficulty = 1;
    joystickOn = 0;
    joystickInGame = 0;
  }
  // The hooks capture locals of the test body by reference, so a hook must not outlive its test.
  void TearDown() override { headless::set_frame_hook(nullptr); }
};

struct LossCase {
  const char* name;
  int* trigger;
  int livesBefore, livesAfter, multiplierAfter;
};

class WaveGameLoss : public WaveGameLosses, public ::testing::WithParamInterface<LossCase> {};

TEST_P(WaveGameLoss, SequencePlaysThenTheIntroRunsAgain) {
  const LossCase c = GetParam();
  // The start values cannot come from a passing run, so an event that is not seen fails the checks
  // below. With the trigger at 150 the intro is due at 150 + 222 = 372.
  int triggeredAt = -1, introAgainAt = -1, livesSeen = -99, multiplierSeen = -99;
  headless::set_frame_hook([&](int frame) {
    if (frame == kTrigger) {
      lives = c.livesBefore;
      shotHitsThisLife = 150;  // the loop raises the multiplier to 2 before the loss
      *c.trigger = 1;
      triggeredAt = frame;
    }
    if (triggeredAt > 0 && introAgainAt < 0 && waveFrames == 1) {
      introAgainAt = frame;
      livesSeen = lives;
      multiplierSeen = multiplier;
      throw headless::LeaveLoop{};
    }
    // Bounds the run: if the intro does not come back, introAgainAt stays -1 and the assertion
    // after the loop reports it.
    if (frame > 2000) throw headless::LeaveLoop{};
  });
  EXPECT_THROW(PlayWaveGame(1.0f, 1.0f, 1), headless::LeaveLoop);
  ASSERT_GT(introAgainAt, 0) << "the wave never started over";
  // The loop frame that ran the sequence presents once it returns, then the
  // intro's first frame follows.
  EXPECT_EQ(introAgainAt - triggeredAt, 1 + kSequence + 1);
  EXPECT_EQ(livesSeen, c.livesAfter);
  EXPECT_EQ(multiplierSeen, c.multiplierAfter);
  EXPECT_EQ(gameOver, 0);
}


// Both cases start with 4 lives and a multiplier raised to 2. A death takes one life and resets
// the multiplier to 1; a suicide takes two lives and keeps the 2.
INSTANTIATE_TEST_SUITE_P(Both, WaveGameLoss,
                         ::testing::Values(LossCase{"Death", &playerDied, 4, 3, 1},
                                           LossCase{"Suicide", &suicideRequested, 4, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveGameLosses, LastLifeLostEndsTheGameWithNameEntryAfterTheSequence) {
  int triggeredAt = -1, endSeenAt = -1;
  headless::set_frame_hook([&](int frame) {
    if (frame == kTrigger) {
      lives = 0;
      playerDied = 1;
      triggeredAt = frame;
    }
    // Leave before the end screens: the sequence is what is under test.
    if (triggeredAt > 0 && frame > triggeredAt + 1 && waveFrames == 0 && gameOver == 1 &&
        headless::frames_presented() >= triggeredAt + 1 + kSequence) {
      // The count of presents first allows this at 150 + 1 + 220 = 371, so the equality after the
      // loop also proves that waveFrames and gameOver hold their end values on that very frame.
      endSeenAt = frame;
      throw headless::LeaveLoop{};
    }
    if (frame > 2000) throw headless::LeaveLoop{};
  });
  EXPECT_THROW(PlayWaveGame(1.0f, 1.0f, 1), headless::LeaveLoop);
  EXPECT_EQ(endSeenAt, triggeredAt + 1 + kSequence);
  EXPECT_EQ(lives, -1);
  EXPECT_EQ(endedByNoLives, 1);
  EXPECT_EQ(enterHighScore, 1);
}

TEST_F(WaveGameLosses, BackdropAndFeedbackLayerPlayInTheLoop) {
  feedbackOn = 1;
  int backdropFrames = 0, loopFrames = 0;
  headless::set_frame_hook([&](int frame) {
    // Clearing the log here leaves copies from frames 61 to 110, the same 50 that loopFrames
    // counts. Invincibility keeps a death from putting sequence frames into that window.
    if (frame == 60) {
      playerInvincible = 1;
      headless::clear_gl_log();
    }
    if (frame > 60 && frame <= 110) {
      ++loopFrames;
      for (const auto& call : headless::last_frame())
        if (call.image == backgroundImage) {
          ++backdropFrames;
          break;
        }
    }
    if (frame == 110) throw headless::LeaveLoop{};
  });
  EXPECT_THROW(PlayWaveGame(1.0f, 1.0f, 1), headless::LeaveLoop);
  EXPECT_EQ(backdropFrames, loopFrames);
  EXPECT_EQ(CountCopies(), loopFrames);
}

}  // namespace
