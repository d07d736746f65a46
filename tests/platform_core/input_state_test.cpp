#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/backend.h"
#include "platform/platform.h"

namespace {
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    core::set_event_pump(nullptr);
    core::input_reset();
  }
  void TearDown() override { core::set_event_pump(nullptr); }
};

TEST_F(Input, KeyHitCountsPressesSinceLastQuery) {
  core::input_key(32, true, false);
  core::input_key(32, false, false);
  core::input_key(32, true, false);
  core::input_key(32, false, false);
  core::input_key(65, true, false);
  EXPECT_EQ(key_hit(32), 2);
  EXPECT_EQ(key_hit(32), 0);  // reset by the query
  EXPECT_EQ(key_hit(65), 1);  // other keys keep their own count
  EXPECT_EQ(key_down(65), 1);
  EXPECT_EQ(key_down(32), 0);
}

TEST_F(Input, RepeatsAreNotPresses) {
  core::input_key(37, true, false);
  for (int i = 0; i < 10; ++i) core::input_key(37, true, true);
  EXPECT_EQ(key_hit(37), 1);
  EXPECT_EQ(key_down(37), 1);
  core::input_key(37, false, false);
  EXPECT_EQ(key_down(37), 0);
  EXPECT_EQ(core::input_take_any_press(), 37);
  EXPECT_EQ(core::input_take_any_press(), 0);
}

TEST_F(Input, FlushClearsPressesHeldKeysAndTypedChars) {
  core::input_key(13, true, false);
  core::input_char('x');
  core::input_mouse_button(1, true);
  flush_keys();
  EXPECT_EQ(key_hit(13), 0);
  EXPECT_EQ(key_down(13), 0);
  EXPECT_EQ(next_char(), 0);
  EXPECT_EQ(core::input_take_any_press(), 0);
  EXPECT_EQ(mouse_down(1), 1);  // the mouse has its own flush
  flush_mouse();
  EXPECT_EQ(mouse_down(1), 0);
  EXPECT_EQ(mouse_hit(1), 0);
}

class OutOfTable : public ::testing::TestWithParam<int> {};
TEST_P(OutOfTable, ReadsZero) {
  core::input_reset();
  core::input_key(GetParam(), true, false);
  EXPECT_EQ(key_hit(GetParam()), 0);
  EXPECT_EQ(key_down(GetParam()), 0);
  EXPECT_EQ(core::input_take_any_press(), 0);
}
INSTANTIATE_TEST_SUITE_P(Codes, OutOfTable, ::testing::Values(-1, 0, 7, 41, 91, 108, 124, 200, 255, 256, 100000));

class InTable : public ::testing::TestWithParam<int> {};
TEST_P(InTable, IsCounted) {
  core::input_reset();
  core::input_key(GetParam(), true, false);
  EXPECT_EQ(key_hit(GetParam()), 1);
  EXPECT_EQ(key_down(GetParam()), 1);
}
INSTANTIATE_TEST_SUITE_P(Codes, InTable,
                         ::testing::Values(8, 13, 27, 32, 37, 40, 48, 57, 65, 90, 96, 106, 111, 112, 123, 160, 165,
                                           186, 192, 219, 222));

TEST_F(Input, NextCharGivesPrintableCharactersInOrder) {
  for (int c : {int('A'), 8, int('b'), 13, 0xE9, 127, int(' '), 0x85}) core::input_char(c);
  EXPECT_EQ(next_char(), 'A');
  EXPECT_EQ(next_char(), 'b');
  EXPECT_EQ(next_char(), 0xE9);
  EXPECT_EQ(next_char(), ' ');
  EXPECT_EQ(next_char(), 0);
}

// A text field reads Backspace and Return in the same queue as the
// characters, in typing order; key_hit still counts their presses.
TEST_F(Input, BackspaceAndReturnAreTypedInOrderWithTheCharacters) {
  core::input_char('a');
  core::input_key(8, true, false);
  core::input_key(8, false, false);
  core::input_char('b');
  core::input_key(13, true, false);
  core::input_char('c');
  for (int expected : {int('a'), 8, int('b'), 13, int('c'), 0}) EXPECT_EQ(next_char(), expected);
  EXPECT_EQ(key_hit(8), 1);
  EXPECT_EQ(key_hit(13), 1);
}

TEST_F(Input, AHeldBackspaceKeepsErasingAHeldReturnIsOneReturn) {
  core::input_key(8, true, false);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(core::input_key(8, true, true));
  core::input_key(8, false, false);
  core::input_key(13, true, false);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(core::input_key(13, true, true));
  for (int expected : {8, 8, 8, 8, 13, 0}) EXPECT_EQ(next_char(), expected);
  EXPECT_EQ(key_hit(8), 1);
}

// What a key held through a flush types belongs to the time before it: its
// repeats type nothing (the backend drops their text when told so) until it
// is released and pressed again.
TEST_F(Input, AKeyHeldThroughAFlushTypesNothingUntilPressedAgain) {
  core::input_key(8, true, false);
  core::input_key('W', true, false);
  flush_keys();
  EXPECT_FALSE(core::input_key(8, true, true));
  EXPECT_FALSE(core::input_key('W', true, true));
  EXPECT_EQ(next_char(), 0);
  // A second flush while still held changes nothing.
  flush_keys();
  EXPECT_FALSE(core::input_key(8, true, true));
  EXPECT_EQ(next_char(), 0);
  core::input_key(8, false, false);
  core::input_key('W', false, false);
  EXPECT_TRUE(core::input_key(8, true, false));
  EXPECT_TRUE(core::input_key(8, true, true));
  EXPECT_TRUE(core::input_key('W', true, false));
  EXPECT_TRUE(core::input_key('W', true, true));
  for (int expected : {8, 8, 0}) EXPECT_EQ(next_char(), expected);
  // A key pressed after the flush was never held through it.
  flush_keys();
  core::input_key(13, true, false);
  EXPECT_EQ(next_char(), 13);
}

TEST_F(Input, MouseHitsAndPosition) {
  core::input_mouse_move(320, 240);
  core::input_mouse_button(2, true);
  core::input_mouse_button(2, false);
  core::input_mouse_button(2, true);
  EXPECT_EQ(mouse_x(), 320);
  EXPECT_EQ(mouse_y(), 240);
  EXPECT_EQ(mouse_hit(2), 2);
  EXPECT_EQ(mouse_hit(2), 0);
  EXPECT_EQ(mouse_down(2), 1);
  EXPECT_EQ(mouse_hit(1), 0);
  EXPECT_EQ(mouse_hit(0), 0);
  EXPECT_EQ(mouse_hit(4), 0);
  EXPECT_EQ(mouse_down(-1), 0);
}

TEST_F(Input, JoysticksReadOnlyAttachedPortsAndButtons) {
  core::input_set_joystick_count(2);
  core::input_set_joystick_axis(1, 0, 0.5f);
  core::input_set_joystick_axis(1, 5, -1.0f);
  core::input_set_joystick_axis(0, 3, 7.0f);  // clamped
  core::input_set_joystick_button(1, 50, true);
  core::input_set_joystick_button(3, 2, true);  // a port not attached
  EXPECT_EQ(count_joysticks(), 2);
  EXPECT_FLOAT_EQ(joystick_axis_x(1), 0.5f);
  EXPECT_FLOAT_EQ(joystick_axis_v(1), -1.0f);
  EXPECT_FLOAT_EQ(joystick_axis_r(0), 1.0f);
  EXPECT_FLOAT_EQ(joystick_axis_y(1), 0.0f);
  EXPECT_EQ(joystick_button_down(50, 1), 1);
  EXPECT_EQ(joystick_button_down(50, 0), 0);
  EXPECT_EQ(joystick_button_down(2, 3), 0);
  EXPECT_EQ(joystick_button_down(1000, 1), 0);
  EXPECT_EQ(joystick_button_down(-1, 1), 0);
  EXPECT_FLOAT_EQ(joystick_axis_x(5), 0.0f);
  EXPECT_FLOAT_EQ(joystick_axis_x(-1), 0.0f);
  EXPECT_FLOAT_EQ(joystick_hat(0), 0.0f);
  flush_joystick(1);
  EXPECT_EQ(joystick_button_down(50, 1), 1);  // no effect
}

int pumps = 0;
std::chrono::steady_clock::time_point pump_start;
bool pressed = false;
void press_after_40ms() {
  ++pumps;
  if (!pressed && std::chrono::steady_clock::now() - pump_start >= std::chrono::milliseconds(40)) {
    core::input_key(27, true, false);
    pressed = true;
  }
}

TEST_F(Input, WaitAnyKeyPumpsWithoutSpinning) {
  pumps = 0;
  pressed = false;
  pump_start = std::chrono::steady_clock::now();
  core::set_event_pump(press_after_40ms);
  EXPECT_EQ(wait_any_key(), 27);
  // About one pump a millisecond; a busy loop would pump thousands of times.
  EXPECT_GE(pumps, 2);
  EXPECT_LT(pumps, 200);
  EXPECT_EQ(key_hit(27), 0);  // the press was used by the wait
}

TEST_F(Input, WaitAnyKeyTakesAPendingPress) {
  core::input_key(65, true, false);
  core::input_key(66, true, false);
  EXPECT_EQ(wait_any_key(), 65);
  EXPECT_EQ(wait_any_key(), 66);
}

void count_pump() { ++pumps; }
TEST_F(Input, EveryQueryPumpsEvents) {
  pumps = 0;
  core::set_event_pump(count_pump);
  key_hit(32);
  key_down(32);
  next_char();
  mouse_x();
  mouse_hit(1);
  count_joysticks();
  joystick_axis_x(0);
  EXPECT_EQ(pumps, 7);
}
}  // namespace
