// Scripted input reaches the game through core's input queries, at once or at
// the frame it was queued for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

class HeadlessInput : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  void TearDown() override { headless::reset(); }
};

TEST_F(HeadlessInput, KeyPressCountsOnceAndHoldsUntilRelease) {
  headless::press_key(13);
  EXPECT_EQ(key_down(13), 1);
  EXPECT_EQ(key_hit(13), 1);
  EXPECT_EQ(key_hit(13), 0);  // taken by the first query
  EXPECT_EQ(key_down(13), 1);
  EXPECT_EQ(key_down(27), 0);
  headless::release_key(13);
  EXPECT_EQ(key_down(13), 0);
  EXPECT_EQ(key_hit(13), 0);
}

TEST_F(HeadlessInput, TapIsAHitWithNothingHeld) {
  headless::tap_key(37);
  headless::tap_key(37);
  EXPECT_EQ(key_down(37), 0);
  EXPECT_EQ(key_hit(37), 2);
  EXPECT_EQ(key_hit(37), 0);
}

TEST_F(HeadlessInput, TypedCharactersComeOutInOrder) {
  for (char c : std::string("Ab 9")) headless::type_char(static_cast<unsigned char>(c));
  std::string got;
  for (int c; (c = next_char()) != 0;) got += static_cast<char>(c);
  EXPECT_EQ(got, "Ab 9");
  EXPECT_EQ(next_char(), 0);
}

// A burst of typing: "\b" is a Backspace press and "\r" a Return press, each
// in its place among the characters and counted as a press too.
TEST_F(HeadlessInput, TypedTextKeepsBackspaceAndReturnInPlace) {
  headless::type_text("a\bb\rc");
  for (int expected : {int('a'), 8, int('b'), 13, int('c'), 0}) EXPECT_EQ(next_char(), expected);
  EXPECT_EQ(key_hit(8), 1);
  EXPECT_EQ(key_hit(13), 1);
  EXPECT_EQ(key_down(8), 0);
}

TEST_F(HeadlessInput, MouseClickMovesAndCountsOneHit) {
  headless::click_mouse(230, 195);
  EXPECT_EQ(mouse_x(), 230);
  EXPECT_EQ(mouse_y(), 195);
  EXPECT_EQ(mouse_down(1), 0);
  EXPECT_EQ(mouse_hit(1), 1);
  EXPECT_EQ(mouse_hit(1), 0);
  headless::press_mouse(2);
  EXPECT_EQ(mouse_down(2), 1);
  headless::release_mouse(2);
  EXPECT_EQ(mouse_down(2), 0);
}

TEST_F(HeadlessInput, JoystickAxesAndButtonsByName) {
  headless::set_joystick_count(1);
  EXPECT_EQ(count_joysticks(), 1);
  headless::set_joystick_axis(0, 'x', -1.0f);
  headless::set_joystick_axis(0, 'y', 0.5f);
  headless::set_joystick_axis(0, 'z', 0.25f);
  headless::set_joystick_axis(0, 'r', -0.25f);
  headless::set_joystick_axis(0, 'u', 0.75f);
  headless::set_joystick_axis(0, 'v', -0.75f);
  headless::set_joystick_axis(0, 'q', 1.0f);  // no such axis: nothing changes
  EXPECT_FLOAT_EQ(joystick_axis_x(0), -1.0f);
  EXPECT_FLOAT_EQ(joystick_axis_y(0), 0.5f);
  EXPECT_FLOAT_EQ(joystick_axis_z(0), 0.25f);
  EXPECT_FLOAT_EQ(joystick_axis_r(0), -0.25f);
  EXPECT_FLOAT_EQ(joystick_axis_u(0), 0.75f);
  EXPECT_FLOAT_EQ(joystick_axis_v(0), -0.75f);
  headless::set_joystick_button(0, 3, 1);
  EXPECT_EQ(joystick_button_down(3, 0), 1);
  headless::set_joystick_button(0, 3, 0);
  EXPECT_EQ(joystick_button_down(3, 0), 0);
}

TEST_F(HeadlessInput, QueuedInputArrivesWithItsFrame) {
  headless::at_frame(3, [] { headless::tap_key(13); });
  std::vector<int> hits;
  for (int f = 0; f < 5; ++f) {
    hits.push_back(key_hit(13));
    present_frame(-1);
  }
  // Read during frames 0..4; the tap lands at the present that makes it 3.
  EXPECT_EQ(hits, (std::vector<int>{0, 0, 0, 1, 0}));
}

TEST_F(HeadlessInput, ActionsOfOneFrameRunInQueueOrderEvenWhenQueuedFromAnAction) {
  std::string order;
  headless::at_frame(1, [&] {
    order += 'a';
    headless::at_frame(1, [&] { order += 'c'; });
  });
  headless::at_frame(2, [&] { order += 'd'; });
  headless::at_frame(1, [&] { order += 'b'; });
  present_frame(-1);
  EXPECT_EQ(order, "abc");
  present_frame(-1);
  EXPECT_EQ(order, "abcd");
}

TEST_F(HeadlessInput, AnActionThatLeavesALoopKeepsTheRestQueued) {
  bool later = false;
  headless::at_frame(1, [] { throw headless::LeaveLoop{}; });
  headless::at_frame(1, [&] { later = true; });
  EXPECT_THROW(present_frame(-1), headless::LeaveLoop);
  EXPECT_FALSE(later);
  key_down(13);  // any input query pumps events
  EXPECT_TRUE(later);
}

TEST_F(HeadlessInput, PumpHookFeedsALoopThatNeverPresents) {
  headless::set_pump_hook([](int pumps) {
    if (pumps == 3) headless::tap_key(65);
  });
  EXPECT_EQ(wait_any_key(), 65);
}

TEST_F(HeadlessInput, PumpHookCanLeaveAWaitThatGetsNoKey) {
  int lastCount = 0;
  headless::set_pump_hook([&](int pumps) {
    lastCount = pumps;
    if (pumps >= 100) throw headless::LeaveLoop{};
  });
  EXPECT_THROW(wait_any_key(), headless::LeaveLoop);
  EXPECT_EQ(lastCount, 100);
  // A present starts the count again.
  present_frame(-1);
  EXPECT_EQ(lastCount, 1);
}

}  // namespace
