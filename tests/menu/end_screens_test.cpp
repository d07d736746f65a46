/*
 * Runs the game-over and game-complete screens to their end on the headless platform and checks
 * how long they last, which unlock lines they draw and where their moving texts stand. The
 * fixture's frame hook copies the text draws of each presented frame into frames_, and the tests
 * read that record once the blocking screen call has returned. Wave number and difficulty are
 * globals that select the lines, so they must be set after SetUp and before the screen runs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "modes/end_screens.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/game_state.h"

namespace {

using headless::DrawCall;

const std::vector<std::string> kUnlockLines = {
    "You Have Un-Locked Survival Mode!", "You Have Un-Locked Asteriod Belt!", "You Have Un-Locked Hard Mode!",
    "You Have Un-Locked Torvel Mode!", "You Have Un-Locked Turbo Mode!"};

class EndScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    seed_random(9);
    feedbackOn = 1;
    difficulty = 1;
    waveNumber = 1;
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    // Tests with several cases call SetUp again for each, so the record must restart for index 0
    // to be the first frame of the latest run.
    frames_.clear();
    headless::set_frame_hook([this](int frame) {
      std::vector<DrawCall> texts;
      for (const auto& c : headless::last_frame())
        if (c.op == headless::Op::Text) texts.push_back(c);
      frames_.push_back(texts);
      if (frame > 1000) throw headless::LeaveLoop{};
    });
  }

  // The unlock lines of a frame, with the y each is drawn at.
  std::map<std::string, float> UnlockLines(size_t frame) {
    // Matching is on the whole text. A frame that was not recorded makes at() throw, and a line
    // drawn twice would keep its last y.
    std::map<std::string, float> out;
    for (const auto& c : frames_.at(frame))
      for (const auto& line : kUnlockLines)
        if (c.text == line) {
          EXPECT_EQ(c.x, 10);
          EXPECT_EQ(c.scaleX, 1.0f);
          out[c.text] = c.y;
        }
    return out;
  }

  std::vector<std::vector<DrawCall>> frames_;
};

TEST_F(EndScreens, GameOverRunsThreeHundredFramesWhateverIsPressed) {
  // Escape and Enter are queued together at 43 points, frames 0 to 294, so input is tried over the
  // whole length of the screen.
  for (int f = 0; f < 300; f += 7) headless::at_frame(f, [] { headless::tap_key(27); headless::tap_key(13); });
  EXPECT_EQ(RunGameOverScreen(1, 1), 0);
  EXPECT_EQ(headless::frames_presented(), 300);
}

TEST_F(EndScreens, GameCompleteRunsThreeHundredAndFiftyFrames) {
  waveNumber = 51;
  headless::at_frame(3, [] { headless::click_mouse(10, 10); headless::tap_key(27); });
  EXPECT_EQ(RunGameCompleteScreen(1, 1), 0);
  EXPECT_EQ(headless::frames_presented(), 350);
}

TEST_F(EndScreens, GameOverUnlockLineFromWaveTwentyOnEveryDifficulty) {
  struct Case {
    int wave;
    bool survivalLine;
  };
  // 19 and 20 sit on either side of the threshold; 35 shows that the line stays for later waves.
  for (const Case c : {Case{19, false}, Case{20, true}, Case{35, true}}) {
    for (int d = 1; d <= 3; ++d) {
      SCOPED_TRACE("wave " + std::to_string(c.wave) + " difficulty " + std::to_string(d));
      SetUp();
      waveNumber = c.wave;
      difficulty = d;
      RunGameOverScreen(1, 1);
      std::map<std::string, float> expected;
      if (c.survivalLine) expected["You Have Un-Locked Survival Mode!"] = 10;
      // First, middle and last of the 300 frames, so a line that came late or left early would be
      // noticed.
      for (size_t f : {size_t{0}, size_t{150}, size_t{299}}) EXPECT_EQ(UnlockLines(f), expected);
    }
  }
}

TEST_F(EndScreens, CompleteScreenLinesPerDifficultyNeverOverprint) {
  struct Case {
    int difficulty;
    std::set<std::string> lines;
    const char* follower;
  };
  const Case cases[] = {
      {1,
       {"You Have Un-Locked Survival Mode!", "You Have Un-Locked Hard Mode!", "You Have Un-Locked Torvel Mode!"},
       "Now Try Hard!"},
      {2, {"You Have Un-Locked Asteriod Belt!", "You Have Un-Locked Turbo Mode!"}, "You Rock!"},
      {3, {"You Have Un-Locked Asteriod Belt!", "You Have Un-Locked Turbo Mode!"}, "You Rock!"},
  };
  for (int wave : {51, 71}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("wave " + std::to_string(wave) + " difficulty " + std::to_string(c.difficulty));
      SetUp();
      waveNumber = wave;
      difficulty = c.difficulty;
      RunGameCompleteScreen(1, 1);
      const auto lines = UnlockLines(100);
      std::set<std::string> names;
      std::set<float> rows;
      // Rows are gathered as a set of y values, so two lines at the same height shrink it below
      // the number of lines. On Normal the rows 10, 40 and 60 give three for three.
      for (const auto& [text, y] : lines) {
        names.insert(text);
        rows.insert(y);
      }
      EXPECT_EQ(names, c.lines);
      EXPECT_EQ(rows.size(), lines.size()) << "two unlock lines share a row";
      bool follower = false;
      for (const auto& t : frames_.at(100))
        if (t.text == c.follower) {
          follower = true;
          // Index 100 is the 101st frame, and the follower stands 80 above that count, at y 21.
          EXPECT_EQ(t.y, 101 - 80);
        }
      EXPECT_TRUE(follower);
    }
  }
  // The known rows of Normal.
  SetUp();
  // Difficulty is already 1 from SetUp, so the wave number is all that has to be chosen.
  waveNumber = 51;
  RunGameCompleteScreen(1, 1);
  EXPECT_EQ(UnlockLines(0), (std::map<std::string, float>{{"You Have Un-Locked Survival Mode!", 10},
                                                           {"You Have Un-Locked Hard Mode!", 40},
                                                           {"You Have Un-Locked Torvel Mode!", 60}}));
}

TEST_F(EndScreens, TitleSlidesDownOneLogicalPixelPerFrame) {
  RunGameOverScreen(1.6f, 1.6f);
  // The loop below indexes without a bounds check, so a short run has to stop the test here.
  ASSERT_EQ(frames_.size(), 300u);
  for (size_t f : {size_t{0}, size_t{1}, size_t{299}}) {
    bool found = false;
    for (const auto& c : frames_[f])
      if (c.text == "Game Over!") {
        found = true;
        // With scale 1.6 the title is at 1.6 in the first frame, 3.2 in the second and 480 in the
        // last, while x stays at an unscaled 50.
        EXPECT_FLOAT_EQ(c.y, static_cast<float>(f + 1) * 1.6f);
        EXPECT_EQ(c.x, 50);
        EXPECT_FLOAT_EQ(c.scaleX, 1.5f * 1.6f);
        EXPECT_FLOAT_EQ(c.scaleY, 1.5f * 1.6f);
      }
    EXPECT_TRUE(found) << f;
  }
}

}  // namespace
