// The pause menu inside the running wave game: "Exit to menu" (or the quit
// key followed by "Resume") ends the game at once, with no end screen and no
// name entry; Escape resumes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "modes/wave_game.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/render_target.h"
#include "tests/startup/temp_settings_home.h"

namespace {

constexpr int kPauseAt = 150;  // well into the first wave's play

// Plays the real game loop headless with sound, music, feedback and joystick off, a fixed random
// seed and three lives, so that the scripted frames find the same game on each run.
class PauseInWaveGame : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    seed_random(77);
    InitRenderFile();
    // Function-local statics: the render target and the backdrop are created by the first SetUp()
    // and the same handles are assigned again by later ones.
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
    lives = 3;
  }
  // The hooks capture locals of the test body by reference, so the hook must be gone once the body
  // has returned.
  void TearDown() override { headless::set_frame_hook(nullptr); }

  static bool ShowsPause() {
    const auto t = headless::last_frame_texts();
    return std::find(t.begin(), t.end(), "Pause") != t.end();
  }

  TempSettingsHome home_;
};

TEST_F(PauseInWaveGame, ExitToMenuOrTheQuitKeyEndTheGameWithoutNameEntry) {
  struct Case {
    const char* name;
    bool quitKeyFirst;
    int clickY;  // the button clicked in the pause menu
  };
  // One test body runs both cases, hence the extra SetUp(). Row 455 lies on "Exit to menu" and row
  // 55 on "Resume".
  for (const Case c : {Case{"Exit to menu", false, 455}, Case{"quit key, then Resume", true, 55}}) {
    SetUp();
    int firstPause = -1, lastFrame = -1, livesAtPause = -1;
    headless::set_frame_hook([&](int frame) {
      lastFrame = frame;
      if (frame == kPauseAt) {
        livesAtPause = lives;
        headless::tap_key(27);
      }
      // Latched on the first frame that shows the menu, so the key and click script is queued
      // once, relative to that frame.
      if (firstPause < 0 && ShowsPause()) {
        firstPause = frame;
        if (c.quitKeyFirst) {
          headless::at_frame(frame, [] { headless::press_key(106); });
          headless::at_frame(frame + 2, [] { headless::release_key(106); });
          headless::at_frame(frame + 3, [] { headless::press_key(27); });  // no longer closes
        }
        headless::at_frame(frame + 5, [&c] { headless::click_mouse(435, c.clickY); });
      }
      // Bounds a game that never ends: the exception makes ASSERT_NO_THROW fail.
      if (frame > 3000) throw headless::LeaveLoop{};
    });
    ASSERT_NO_THROW(PlayWaveGame(1.0f, 1.0f, 1)) << c.name;
    ASSERT_GT(firstPause, kPauseAt) << c.name;
    // The click comes 5 frames after the menu appeared, which leaves one more frame: with the menu
    // first seen at 152, the last frame may be 158 at the latest.
    EXPECT_LE(lastFrame, firstPause + 6) << c.name << ": the game went on or an end screen ran";
    EXPECT_EQ(enterHighScore, 0) << c.name;
    EXPECT_EQ(lives, livesAtPause) << c.name << ": the game was ended by losing lives";
  }
}

TEST_F(PauseInWaveGame, EscapeResumesTheGame) {
  int firstPause = -1, resumedFrames = -1, framesAtPause = -1;
  headless::set_frame_hook([&](int frame) {
    if (frame == kPauseAt) headless::tap_key(27);
    if (firstPause < 0 && ShowsPause()) {
      firstPause = frame;
      framesAtPause = waveFrames;
      headless::at_frame(frame + 3, [] { headless::press_key(27); });
      headless::at_frame(frame + 4, [] { headless::release_key(27); });
    }
    // Leaves the running game 40 frames after the menu appeared, once the game's own frame counter
    // is read.
    if (firstPause > 0 && frame == firstPause + 40) {
      resumedFrames = waveFrames;
      throw headless::LeaveLoop{};
    }
    if (frame > 3000) throw headless::LeaveLoop{};
  });
  // LeaveLoop is the expected way out here. The 3000-frame bound throws it too, so the check of
  // firstPause below tells whether the menu was ever seen.
  EXPECT_THROW(PlayWaveGame(1.0f, 1.0f, 1), headless::LeaveLoop);
  ASSERT_GT(firstPause, 0);
  // About 35 of the 40 frames after the pause opened are game frames again.
  EXPECT_GT(resumedFrames, framesAtPause + 30) << "the wave did not run on after the pause";
  EXPECT_EQ(gameOver, 0);
}

}  // namespace
