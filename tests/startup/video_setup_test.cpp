#include <gtest/gtest.h>

#include <functional>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/video_setup.h"

#include "assets/embedded_assets.h"

namespace {

// What the game screen looked like when it first presented a frame.
struct GameScreen {
  bool opened = false;
  int width = 0, height = 0, depth = 0, hertz = 0;
  std::string title;
  int dialogFrames = 0;  // frames presented in the setup window before it
};

class VideoSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    set_app_title("Fizzwick Video Setup");
    ASSERT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  }

  // Runs the dialog as the program starts it, with `script` queuing input.
  // Leaves as soon as the game screen presents, or after 200 frames.
  GameScreen Run(const std::function<void()>& script, int* result = nullptr) {
    GameScreen seen;
    headless::set_frame_hook([&](int frame) {
      if (graphics_width() != 320 && !seen.opened) {
        seen.opened = true;
        seen.width = graphics_width();
        seen.height = graphics_height();
        seen.depth = headless::graphics_depth();
        seen.hertz = headless::graphics_hertz();
        seen.title = headless::window_title();
        throw headless::LeaveLoop{};
      }
      if (!seen.opened) seen.dialogFrames = frame;
      if (frame > 200) throw headless::LeaveLoop{};
    });
    script();
    try {
      const int r = RunVideoSetupDialog(1.6f, 1.6f, 1024, 768, 32);
      if (result) *result = r;
    } catch (const headless::LeaveLoop&) {
    }
    headless::set_frame_hook(nullptr);
    return seen;
  }
};

TEST_F(VideoSetup, ReturnStartsAtTheFirstChoiceFullScreen) {
  const GameScreen s = Run([] { headless::at_frame(0, [] { headless::tap_key(13); }); });
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 768);
  EXPECT_EQ(s.depth, 32);
  EXPECT_EQ(s.hertz, 60);
  EXPECT_EQ(s.title, "VA_01");
}

TEST_F(VideoSetup, SmallWindowChosenThenStartButton) {
  const GameScreen s = Run([] {
    headless::at_frame(1, [] { headless::click_mouse(60, 40); });
    headless::at_frame(2, [] { headless::click_mouse(200, 80); });
    headless::at_frame(3, [] { headless::click_mouse(250, 200); });
  });
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  EXPECT_EQ(s.depth, 0);
  EXPECT_EQ(s.title, "VA_01");
}

struct EdgeCase {
  int x, y;       // click on the 640 x 480 row, or just outside it
  bool chosen;
};

TEST_F(VideoSetup, BoxEdgesCountAsInside) {
  const EdgeCase cases[] = {{25, 35, true},  {120, 45, true},  {120, 35, true}, {25, 45, true},
                            {24, 40, false}, {121, 40, false}, {60, 34, false}, {60, 46, false}};
  for (const auto& c : cases) {
    headless::reset();
    open_graphics(320, 220, 0, 60, 0);
    const GameScreen s = Run([&] {
      headless::at_frame(1, [&] { headless::click_mouse(c.x, c.y); });
      headless::at_frame(3, [] { headless::tap_key(13); });
    });
    ASSERT_TRUE(s.opened);
    EXPECT_EQ(s.width, c.chosen ? 640 : 1024) << c.x << "," << c.y;
  }
}

TEST_F(VideoSetup, EveryBoxEdgeOfTheOtherChoices) {
  struct Case { int x, y, width, depth; };
  const Case cases[] = {
      {25, 72, 1024, 0},   {120, 84, 1024, 0},   // 1024 x 768 row corners (after choosing 640 x 480)
      {169, 72, 640, 0},   {278, 85, 640, 0},    // window
      {169, 33, 640, 32},  {278, 46, 640, 32},   // full screen (after choosing window)
  };
  for (const auto& c : cases) {
    headless::reset();
    open_graphics(320, 220, 0, 60, 0);
    const GameScreen s = Run([&] {
      headless::at_frame(1, [] { headless::click_mouse(30, 40); });   // 640 x 480
      headless::at_frame(2, [] { headless::click_mouse(200, 78); });  // window
      headless::at_frame(3, [&] { headless::click_mouse(c.x, c.y); });
      headless::at_frame(4, [] { headless::click_mouse(305, 208); });  // Start, far corner
    });
    ASSERT_TRUE(s.opened) << c.x << "," << c.y;
    EXPECT_EQ(s.width, c.width) << c.x << "," << c.y;
    EXPECT_EQ(s.depth, c.depth) << c.x << "," << c.y;
  }
}

TEST_F(VideoSetup, ClickBeatsReturnInTheSameFrame) {
  const GameScreen s = Run([] {
    headless::at_frame(1, [] {
      headless::click_mouse(60, 40);  // 640 x 480
      headless::tap_key(13);          // dropped by the end-of-frame flush
    });
    headless::at_frame(6, [] { headless::tap_key(13); });
  });
  ASSERT_TRUE(s.opened);
  EXPECT_EQ(s.width, 640);
  EXPECT_GE(s.dialogFrames, 6);
}

TEST_F(VideoSetup, QuitEndsWithoutOpeningTheGameScreen) {
  int result = -1;
  const GameScreen s = Run([] { headless::at_frame(2, [] { headless::click_mouse(115, 188); }); }, &result);
  EXPECT_FALSE(s.opened);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(headless::frames_presented(), 3);  // the Quit frame still presents
  EXPECT_EQ(graphics_width(), 320);
}

TEST_F(VideoSetup, PressOutsideEveryBoxIsAnsweredLaterInsideOne) {
  int result = -1;
  const GameScreen s = Run(
      [] {
        headless::at_frame(1, [] { headless::click_mouse(5, 150); });  // no box here
        headless::at_frame(4, [] { headless::set_mouse(150, 195); });  // onto Quit, no new press
      },
      &result);
  EXPECT_FALSE(s.opened);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(headless::frames_presented(), 5);
}

TEST_F(VideoSetup, DialogPictureAndMarkersAreDrawnAndTheScreenCleared) {
  RegisterEmbeddedAssets();
  Run([] { headless::at_frame(2, [] { headless::click_mouse(30, 40); }); headless::at_frame(4, [] { headless::click_mouse(116, 190); }); });
  // The last dialog frame: picture, then the markers on the chosen rows.
  std::vector<headless::DrawCall> images;
  for (const auto& c : headless::last_frame())
    if (c.op == headless::Op::Image) images.push_back(c);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_NE(images[0].image, images[1].image);
  EXPECT_FLOAT_EQ(images[0].x, 160);  // the 320 x 240 picture, its top 20 rows above the window
  EXPECT_FLOAT_EQ(images[0].y, 100);
  EXPECT_FLOAT_EQ(images[1].x, 32);
  EXPECT_FLOAT_EQ(images[1].y, 40);  // 640 x 480 chosen
  EXPECT_FLOAT_EQ(images[2].x, 176);
  EXPECT_FLOAT_EQ(images[2].y, 40);  // full screen
  for (const auto& c : images) {
    EXPECT_EQ(c.blend, BLEND_ALPHA);
    EXPECT_FLOAT_EQ(c.scaleX, 1);
  }
  // Each frame ends with a clear of the screen.
  bool cleared = false;
  for (const auto& c : headless::current_frame()) cleared |= c.op == headless::Op::Clear;
  EXPECT_TRUE(cleared);
}

TEST_F(VideoSetup, GameScreenThatCannotOpenEndsWithAMessage) {
  EXPECT_EXIT(
      {
        headless::fail_next_open_graphics();
        OpenGameScreen(768, 1024, 32, 1.6f, 1.6f);
      },
      ::testing::ExitedWithCode(1),
      "cannot open the game screen \\(1024 x 768, full screen\\): the test asked for no graphics\n$");
}

}  // namespace
