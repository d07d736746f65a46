// Opening and closing graphics, titles, the failure path and the pointer.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

class HeadlessDisplay : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  void TearDown() override { headless::reset(); }
};

TEST_F(HeadlessDisplay, OpenRecordsSizeDepthRateAndTheTitleSetBefore) {
  set_app_title("Fizzwick Video Setup");
  ASSERT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  EXPECT_TRUE(headless::graphics_open());
  EXPECT_EQ(graphics_width(), 320);
  EXPECT_EQ(graphics_height(), 220);
  EXPECT_EQ(headless::graphics_depth(), 0);
  EXPECT_EQ(headless::graphics_hertz(), 60);
  EXPECT_EQ(headless::window_title(), "Fizzwick Video Setup");

  // The setup window closes, the game screen opens under the new title.
  close_main_graphics();
  EXPECT_FALSE(headless::graphics_open());
  EXPECT_EQ(graphics_width(), 0);
  EXPECT_EQ(headless::window_title(), "");
  set_app_title("VA_01");
  ASSERT_EQ(open_graphics(1024, 768, 32, 60, 0), 1);
  EXPECT_EQ(graphics_width(), 1024);
  EXPECT_EQ(graphics_height(), 768);
  EXPECT_EQ(headless::graphics_depth(), 32);
  EXPECT_EQ(headless::window_title(), "VA_01");
}

TEST_F(HeadlessDisplay, TitleSetWhileOpenRenamesTheWindow) {
  ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  EXPECT_EQ(headless::window_title(), "");
  set_app_title("Renamed");
  EXPECT_EQ(headless::window_title(), "Renamed");
}

TEST_F(HeadlessDisplay, EveryOpenStartsANewGraphicsSequence) {
  const int before = graphics_sequence();
  ASSERT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  const int first = graphics_sequence();
  EXPECT_GT(first, before);
  // Opening over open graphics replaces them.
  ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  EXPECT_GT(graphics_sequence(), first);
  EXPECT_EQ(graphics_width(), 640);
  // Closing does not start a sequence; a failed open neither.
  const int second = graphics_sequence();
  close_main_graphics();
  headless::fail_next_open_graphics();
  EXPECT_EQ(open_graphics(640, 480, 0, 60, 0), 0);
  EXPECT_EQ(graphics_sequence(), second);
  // The sequence survives a reset, so old textures never look current.
  headless::reset();
  EXPECT_EQ(graphics_sequence(), second);
}

TEST_F(HeadlessDisplay, AFailedOpenLeavesNoGraphicsAndOnlyTheNextOpenFails) {
  set_app_title("VA_01");
  ASSERT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  headless::fail_next_open_graphics();
  EXPECT_EQ(open_graphics(1024, 768, 32, 60, 0), 0);
  EXPECT_FALSE(headless::graphics_open());
  EXPECT_EQ(graphics_width(), 0);
  EXPECT_EQ(graphics_height(), 0);
  EXPECT_EQ(headless::window_title(), "");
  EXPECT_NE(graphics_failure(), "");  // the reason the caller reports
  EXPECT_EQ(open_graphics(1024, 768, 32, 60, 0), 1);
  EXPECT_EQ(headless::window_title(), "VA_01");
  EXPECT_EQ(graphics_failure(), "");
}

TEST_F(HeadlessDisplay, SizesNoWindowCanHaveFail) {
  for (auto [w, h] : {std::pair{0, 480}, std::pair{640, 0}, std::pair{-640, 480}}) {
    EXPECT_EQ(open_graphics(w, h, 0, 60, 0), 0) << w << " x " << h;
    EXPECT_FALSE(headless::graphics_open());
  }
}

TEST_F(HeadlessDisplay, NewGraphicsStartWithNothingDrawn) {
  ASSERT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  draw_text("Loading...", 150, 190);
  close_main_graphics();
  ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  EXPECT_TRUE(headless::current_frame().empty());
}

TEST_F(HeadlessDisplay, PointerVisibilityFollowsTheLastCall) {
  EXPECT_TRUE(headless::mouse_pointer_visible());
  hide_mouse_pointer();
  EXPECT_FALSE(headless::mouse_pointer_visible());
  hide_mouse_pointer();
  EXPECT_FALSE(headless::mouse_pointer_visible());
  show_mouse_pointer();
  EXPECT_TRUE(headless::mouse_pointer_visible());
}

TEST_F(HeadlessDisplay, NoTexturesExistButImageFramesAreUsable) {
  EXPECT_EQ(create_gl_image_frame(0, 0, 2), 0);
  const int image = create_image(4, 4, 1, -1);
  ASSERT_NE(image, 0);
  const int pixmap = lock_image(image, 0);
  EXPECT_EQ(create_gl_image_frame(image, pixmap, 2), 1);
  unlock_image(image, 0);
  EXPECT_EQ(image_gl_texture(image, 0), 0u);
}

}  // namespace
