// reset() gives every test a fresh backend.
#include <gtest/gtest.h>

#include "platform/core/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

TEST(HeadlessReset, PutsAllBackendStateBack) {
  headless::reset();
  set_app_title("VA_01");
  ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  int hookCalls = 0, pumpCalls = 0, queued = 0;
  headless::set_frame_hook([&](int) { ++hookCalls; });
  headless::set_pump_hook([&](int) { ++pumpCalls; });
  headless::at_frame(100, [&] { ++queued; });
  draw_text("old", 0, 0);
  present_frame(0);
  draw_text("older", 0, 0);
  hide_mouse_pointer();
  platform_gl().LoadIdentity();
  headless::fail_next_open_graphics();
  headless::press_key(13);
  headless::type_char('x');
  headless::set_joystick_count(2);
  set_draw_color(1, 2, 3);
  set_draw_alpha(0.5f);
  set_draw_rotation(45);
  set_draw_scale(2, 3);
  set_blend_mode(BLEND_LIGHT);
  set_line_width(4);
  hookCalls = pumpCalls = 0;

  headless::reset();

  EXPECT_FALSE(headless::graphics_open());
  EXPECT_EQ(graphics_width(), 0);
  EXPECT_EQ(headless::window_title(), "");
  EXPECT_TRUE(headless::current_frame().empty());
  EXPECT_TRUE(headless::last_frame().empty());
  EXPECT_EQ(headless::frames_presented(), 0);
  EXPECT_EQ(headless::unpaced_presents(), 0);
  EXPECT_EQ(uptime_ms(), 0);
  EXPECT_TRUE(headless::mouse_pointer_visible());
  EXPECT_TRUE(headless::gl_log().empty());
  EXPECT_EQ(key_down(13), 0);
  EXPECT_EQ(key_hit(13), 0);
  EXPECT_EQ(next_char(), 0);
  EXPECT_EQ(count_joysticks(), 0);

  const core::DrawState& ds = core::draw_state();
  EXPECT_EQ(ds.r, 255);
  EXPECT_EQ(ds.g, 255);
  EXPECT_EQ(ds.b, 255);
  EXPECT_FLOAT_EQ(ds.alpha, 1);
  EXPECT_FLOAT_EQ(ds.rotation, 0);
  EXPECT_FLOAT_EQ(ds.scaleX, 1);
  EXPECT_FLOAT_EQ(ds.scaleY, 1);
  EXPECT_EQ(ds.blend, BLEND_ALPHA);
  EXPECT_FLOAT_EQ(ds.lineWidth, 1);

  // The title is gone, the failure request too, and no hook or queued action
  // of the old test runs.
  EXPECT_EQ(open_graphics(320, 220, 0, 60, 0), 1);
  EXPECT_EQ(headless::window_title(), "");
  for (int i = 0; i < 120; ++i) present_frame(-1);
  EXPECT_EQ(hookCalls, 0);
  EXPECT_EQ(pumpCalls, 0);
  EXPECT_EQ(queued, 0);
  headless::reset();
}

TEST(HeadlessReset, FromInsideTheFrameHookLeavesNoHookBehind) {
  headless::reset();
  int calls = 0;
  headless::set_frame_hook([&](int) {
    ++calls;
    headless::reset();
  });
  present_frame(-1);
  present_frame(-1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(headless::frames_presented(), 1);
}

TEST(HeadlessReset, KeepsTheFontTheLoadedAssetsSet) {
  headless::reset();
  core::draw_state().font = 7;
  core::draw_state().autoMidHandle = true;
  headless::reset();
  EXPECT_EQ(core::draw_state().font, 7);
  EXPECT_TRUE(core::draw_state().autoMidHandle);
  core::draw_state() = core::DrawState{};
}

}  // namespace
