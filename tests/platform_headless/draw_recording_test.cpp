// Recorded draw calls: every operation, with the drawing state in force, in
// the frame it belongs to.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "platform/core/backend.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"

using headless::DrawCall;
using headless::Op;

namespace {

class HeadlessDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  }
  void TearDown() override { headless::reset(); }
};

struct DrawCase {
  const char* name;
  std::function<void()> draw;
  Op op;
  int image, frame;
  const char* text;
  float x, y, w, h;
};

TEST_F(HeadlessDrawing, EveryOperationCarriesItsArgumentsAndTheWholeDrawState) {
  const DrawCase cases[] = {
      {"image", [] { draw_image(7, 1.5f, 2.5f, 3); }, Op::Image, 7, 3, "", 1.5f, 2.5f, 0, 0},
      {"image rect", [] { draw_image_rect(8, 4, 5, 60, 70, 1); }, Op::ImageRect, 8, 1, "", 4, 5, 60, 70},
      {"text", [] { draw_text("Loading...", 150, 190); }, Op::Text, 0, 0, "Loading...", 150, 190, 0, 0},
      {"rect", [] { draw_rect(10, 20, 30, 40); }, Op::Rect, 0, 0, "", 10, 20, 30, 40},
      {"oval", [] { draw_oval(11, 21, 31, 41); }, Op::Oval, 0, 0, "", 11, 21, 31, 41},
      {"line", [] { draw_line(1, 2, 300, 400); }, Op::Line, 0, 0, "", 1, 2, 300, 400},
      {"point", [] { plot_point(9, 8); }, Op::Point, 0, 0, "", 9, 8, 0, 0},
      {"clear", [] { clear_screen(); }, Op::Clear, 0, 0, "", 0, 0, 0, 0},
      {"grab", [] { grab_image(5, 12, 34, 2); }, Op::Grab, 5, 2, "", 12, 34, 0, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A different state for every case, so a call that kept an earlier
    // state, or read only part of it, shows.
    ++n;
    set_draw_rotation(10.0f * n);
    set_draw_scale(1.0f + n, 2.0f + n);
    set_draw_color(n, 2 * n, 3 * n);
    set_draw_alpha(0.05f * n);
    set_blend_mode(n % 2 ? BLEND_LIGHT : BLEND_SOLID);
    set_line_width(0.5f * n);
    c.draw();
    ASSERT_EQ(headless::current_frame().size(), static_cast<std::size_t>(n));
    const DrawCall& d = headless::current_frame().back();
    EXPECT_EQ(d.op, c.op);
    EXPECT_EQ(d.image, c.image);
    EXPECT_EQ(d.frame, c.frame);
    EXPECT_EQ(d.text, c.text);
    EXPECT_FLOAT_EQ(d.x, c.x);
    EXPECT_FLOAT_EQ(d.y, c.y);
    EXPECT_FLOAT_EQ(d.w, c.w);
    EXPECT_FLOAT_EQ(d.h, c.h);
    EXPECT_FLOAT_EQ(d.rotation, 10.0f * n);
    EXPECT_FLOAT_EQ(d.scaleX, 1.0f + n);
    EXPECT_FLOAT_EQ(d.scaleY, 2.0f + n);
    EXPECT_EQ(d.r, n);
    EXPECT_EQ(d.g, 2 * n);
    EXPECT_EQ(d.b, 3 * n);
    EXPECT_FLOAT_EQ(d.alpha, 0.05f * n);
    EXPECT_EQ(d.blend, n % 2 ? BLEND_LIGHT : BLEND_SOLID);
    EXPECT_FLOAT_EQ(d.lineWidth, 0.5f * n);
  }
}

TEST_F(HeadlessDrawing, ALaterStateChangeDoesNotAlterAnEarlierCall) {
  set_draw_color(10, 20, 30);
  draw_text("first", 0, 0);
  set_draw_color(200, 100, 50);
  draw_text("second", 0, 0);
  ASSERT_EQ(headless::current_frame().size(), 2u);
  EXPECT_EQ(headless::current_frame()[0].r, 10);
  EXPECT_EQ(headless::current_frame()[1].r, 200);
}

TEST_F(HeadlessDrawing, PresentMovesTheFrameBeingDrawnToLastFrame) {
  draw_text("A", 1, 1);
  draw_rect(0, 0, 5, 5);
  EXPECT_TRUE(headless::last_frame().empty());
  present_frame(-1);
  ASSERT_EQ(headless::last_frame().size(), 2u);
  EXPECT_EQ(headless::last_frame()[0].text, "A");
  EXPECT_EQ(headless::last_frame()[1].op, Op::Rect);
  EXPECT_TRUE(headless::current_frame().empty());

  draw_text("B", 2, 2);
  ASSERT_EQ(headless::current_frame().size(), 1u);
  EXPECT_EQ(headless::last_frame_texts(), (std::vector<std::string>{"A"}));

  present_frame(-1);
  EXPECT_EQ(headless::last_frame_texts(), (std::vector<std::string>{"B"}));
  EXPECT_TRUE(headless::current_frame().empty());

  // A frame with nothing drawn replaces the last one with nothing.
  present_frame(-1);
  EXPECT_TRUE(headless::last_frame().empty());
}

TEST_F(HeadlessDrawing, LastFrameTextsKeepsOrderAndSkipsOtherCalls) {
  draw_text("one", 0, 0);
  draw_image(1, 0, 0);
  draw_text("", 0, 0);
  draw_text("two", 0, 0);
  present_frame(-1);
  EXPECT_EQ(headless::last_frame_texts(), (std::vector<std::string>{"one", "", "two"}));
}

TEST_F(HeadlessDrawing, LongRunsKeepOnlyTheLastFrame) {
  for (int f = 0; f < 5000; ++f) {
    for (int i = 0; i <= f % 7; ++i) draw_text(std::to_string(f), 0, 0);
    present_frame(-1);
  }
  // Frame 4999 drew 4999 % 7 + 1 = 2 texts.
  EXPECT_EQ(headless::last_frame_texts(), (std::vector<std::string>{"4999", "4999"}));
}

TEST_F(HeadlessDrawing, ScreenGrabIsAnOpaqueBlackPixmapOfTheRequestedSize) {
  const int p = grab_pixmap(10, 20, 33, 17);
  ASSERT_NE(p, 0);
  const core::Pixmap* pm = core::pixmap_get(p);
  ASSERT_NE(pm, nullptr);
  EXPECT_EQ(pm->width, 33);
  EXPECT_EQ(pm->height, 17);
  ASSERT_EQ(pm->rgba.size(), 33u * 17u);
  for (uint32_t px : pm->rgba) {
    unsigned char bytes[4];
    std::memcpy(bytes, &px, 4);
    ASSERT_EQ(bytes[0], 0);
    ASSERT_EQ(bytes[1], 0);
    ASSERT_EQ(bytes[2], 0);
    ASSERT_EQ(bytes[3], 255);
  }
  free_pixmap(p);
  EXPECT_EQ(grab_pixmap(0, 0, 0, 10), 0);
  EXPECT_EQ(grab_pixmap(0, 0, 10, -1), 0);
}

TEST_F(HeadlessDrawing, GlCallsOfTheRenderTargetAreLoggedInOrder) {
  const GlCalls& gl = platform_gl();
  gl.Viewport(0, 0, 1024, 1024);
  gl.MatrixModeProjection();
  gl.LoadIdentity();
  gl.Ortho2D(0, 640, 480, 0);
  gl.Scalef(1, -1, 1);
  gl.Translatef(0, -480, 0);
  gl.MatrixModeModelView();
  gl.Ortho(0, 640, 480, 0, -1, 1);
  gl.BindTexture2D(0);
  gl.CopyTexImage2D(0, 0, 640, 480);
  gl.ClearColor(1, 0, 0, 128 / 255.0f);
  gl.ClearColorBuffer();
  EXPECT_EQ(headless::gl_log(),
            (std::vector<std::string>{"Viewport(0,0,1024,1024)", "MatrixMode(PROJECTION)", "LoadIdentity()",
                                      "Ortho2D(0,640,480,0)", "Scalef(1,-1,1)", "Translatef(0,-480,0)",
                                      "MatrixMode(MODELVIEW)", "Ortho(0,640,480,0,-1,1)", "BindTexture2D(0)",
                                      "CopyTexImage2D(0,0,640,480)", "ClearColor(1,0,0,0.501961)",
                                      "ClearColorBuffer()"}));
  headless::clear_gl_log();
  EXPECT_TRUE(headless::gl_log().empty());
}

}  // namespace
