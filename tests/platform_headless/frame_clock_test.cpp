// The virtual clock and the present/frame-hook cycle.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

class HeadlessClock : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  void TearDown() override { headless::reset(); }
};

TEST_F(HeadlessClock, SixtyPresentsAreExactlyOneSecondFromAnyStart) {
  for (int start : {0, 1, 999, 123456}) {
    headless::set_uptime_ms(start);
    for (int i = 0; i < 60; ++i) present_frame(-1);
    EXPECT_EQ(uptime_ms(), start + 1000) << "start " << start;
  }
}

TEST_F(HeadlessClock, FrameLengthsCarryTheRemainderWithoutDrift) {
  headless::set_uptime_ms(0);
  std::vector<int> steps;
  int before = uptime_ms();
  for (int i = 0; i < 6; ++i) {
    present_frame(-1);
    steps.push_back(uptime_ms() - before);
    before = uptime_ms();
  }
  EXPECT_EQ(steps, (std::vector<int>{16, 17, 17, 16, 17, 17}));

  // Over an hour of frames the clock is still exact.
  headless::set_uptime_ms(0);
  for (int i = 0; i < 60 * 3600; ++i) present_frame(-1);
  EXPECT_EQ(uptime_ms(), 3600 * 1000);
}

TEST_F(HeadlessClock, SettingTheClockDropsTheCarriedRemainder) {
  present_frame(-1);  // 16 ms, 40/60 carried
  headless::set_uptime_ms(500);
  present_frame(-1);
  EXPECT_EQ(uptime_ms(), 516);
}

TEST_F(HeadlessClock, OnlyPresentsWithoutWaitingCountAsUnpaced) {
  present_frame(-1);
  present_frame(0);
  present_frame(0);
  present_frame(-1);
  EXPECT_EQ(headless::frames_presented(), 4);
  EXPECT_EQ(headless::unpaced_presents(), 2);
  // Unpaced frames still move the clock: game time is counted in frames.
  EXPECT_EQ(uptime_ms(), 66);
}

TEST_F(HeadlessClock, HookSeesEachPresentAfterTheFrameIsFinished) {
  std::vector<int> seen;
  std::vector<std::size_t> lastSizes;
  headless::set_frame_hook([&](int frame) {
    seen.push_back(frame);
    lastSizes.push_back(headless::last_frame().size());
    EXPECT_TRUE(headless::current_frame().empty());
  });
  for (int i = 1; i <= 3; ++i) {
    for (int k = 0; k < i; ++k) plot_point(0, 0);
    present_frame(-1);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(lastSizes, (std::vector<std::size_t>{1, 2, 3}));
}

// A blocking loop of the game's shape: it never returns by itself.
int run_endless_loop() {
  int frames = 0;
  for (;;) {
    draw_text("frame", 10, 10);
    present_frame(-1);
    ++frames;
  }
  return frames;
}

TEST_F(HeadlessClock, HookThrowsLeaveLoopOutOfABlockingLoop) {
  headless::set_frame_hook([](int frame) {
    if (frame % 5 == 0) throw headless::LeaveLoop{};
  });
  EXPECT_THROW(run_endless_loop(), headless::LeaveLoop);
  EXPECT_EQ(headless::frames_presented(), 5);
  EXPECT_EQ(headless::last_frame_texts(), (std::vector<std::string>{"frame"}));

  // The hook stays installed after throwing: the next loop is left too.
  EXPECT_THROW(run_endless_loop(), headless::LeaveLoop);
  EXPECT_EQ(headless::frames_presented(), 10);
}

TEST_F(HeadlessClock, HookMayReplaceItselfWhileRunning) {
  int firstCalls = 0, secondCalls = 0;
  headless::set_frame_hook([&](int) {
    ++firstCalls;
    headless::set_frame_hook([&](int) { ++secondCalls; });
  });
  present_frame(-1);
  present_frame(-1);
  present_frame(-1);
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 2);
}

TEST_F(HeadlessClock, HookMayClearItself) {
  int calls = 0;
  headless::set_frame_hook([&](int) {
    ++calls;
    headless::set_frame_hook(nullptr);
  });
  present_frame(-1);
  present_frame(-1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
