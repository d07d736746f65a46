#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/render_target.h"

namespace {

using Log = std::vector<std::string>;

class RenderTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    InitRenderFile();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
  }
};

TEST_F(RenderTarget, InitialiseAndCreateReport) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(tRender::Initialise(), 1);
  const int image = tRender::Create(1024, 1024, 2);
  const int second = tRender::Create(64, 32, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "tRender : Initialise OK\ntRender : Create OK\ntRender : Create OK\n");
  ASSERT_NE(image, 0);
  EXPECT_NE(second, image);
  EXPECT_EQ(image_width(image), 1024);
  EXPECT_EQ(image_height(image), 1024);
  EXPECT_EQ(image_width(second), 64);
  EXPECT_EQ(image_height(second), 32);
}

TEST_F(RenderTarget, BeginBackBufferBeforeAnyTargetOnlyRestoresTheScreen) {
  headless::clear_gl_log();
  EXPECT_EQ(tRender::BeginBackBuffer(), 1);
  EXPECT_EQ(headless::gl_log(), (Log{"Viewport(0,0,640,480)", "MatrixMode(PROJECTION)", "LoadIdentity()",
                                     "Ortho(0,640,480,0,-1,1)", "MatrixMode(MODELVIEW)", "LoadIdentity()"}));
}

TEST_F(RenderTarget, DrawingIntoTheTargetFlipsAndCopies) {
  const int image = tRender::Create(1024, 1024, 2);
  headless::clear_gl_log();
  EXPECT_EQ(tRender::BeginTextureTarget(image, 1), 1);
  const unsigned texture = image_gl_texture(image, 0);
  const std::string bind = "BindTexture2D(" + std::to_string(texture) + ")";
  EXPECT_EQ(headless::gl_log(), (Log{"Viewport(0,0,1024,1024)", "MatrixMode(PROJECTION)", "LoadIdentity()",
                                     "Ortho2D(0,640,480,0)", "Scalef(1,-1,1)", "Translatef(0,-480,0)",
                                     "MatrixMode(MODELVIEW)"}));
  headless::clear_gl_log();
  EXPECT_EQ(tRender::EndTextureTarget(), 1);
  EXPECT_EQ(headless::gl_log(), (Log{bind, "CopyTexImage2D(0,0,1024,1024)", "Viewport(0,0,640,480)",
                                     "MatrixMode(PROJECTION)", "LoadIdentity()", "Ortho(0,640,480,0,-1,1)",
                                     "MatrixMode(MODELVIEW)", "LoadIdentity()"}));
  // One draw of the 1 x 1 dummy far off the screen.
  const auto& calls = headless::current_frame();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().op, headless::Op::ImageRect);
  EXPECT_FLOAT_EQ(calls.back().x, -2000);
  EXPECT_FLOAT_EQ(calls.back().y, -2000);
  EXPECT_FLOAT_EQ(calls.back().w, 1);
  EXPECT_FLOAT_EQ(calls.back().h, 1);
  EXPECT_NE(calls.back().image, image);

  // The target stays set: the back buffer binds it again.
  headless::clear_gl_log();
  tRender::BeginBackBuffer();
  ASSERT_FALSE(headless::gl_log().empty());
  EXPECT_EQ(headless::gl_log()[0], bind);
}

TEST_F(RenderTarget, TargetOfScreenSizeWhateverTheImage) {
  const int image = tRender::Create(1024, 1024, 2);
  headless::clear_gl_log();
  tRender::BeginTextureTarget(image, 0);
  ASSERT_FALSE(headless::gl_log().empty());
  EXPECT_EQ(headless::gl_log()[0], "Viewport(0,0,640,480)");
  headless::clear_gl_log();
  tRender::EndTextureTarget();
  ASSERT_GE(headless::gl_log().size(), 2u);
  EXPECT_EQ(headless::gl_log()[1], "CopyTexImage2D(0,0,640,480)");
}

TEST_F(RenderTarget, ClearTargetUnpacksArgb) {
  headless::clear_gl_log();
  EXPECT_EQ(tRender::ClearTarget(0x80FF0000u), 0);
  EXPECT_EQ(tRender::ClearTarget(0xFF00FF40u), 0);
  EXPECT_EQ(headless::gl_log(), (Log{"ClearColor(1,0,0,0.501961)", "ClearColorBuffer()",
                                     "ClearColor(0,1,0.25098,1)", "ClearColorBuffer()"}));
  headless::clear_gl_log();
  EXPECT_EQ(tRender::UnbindTexture(), 1);
  EXPECT_EQ(headless::gl_log(), (Log{"BindTexture2D(0)"}));
}

TEST_F(RenderTarget, ViewportMappings) {
  headless::clear_gl_log();
  tRender::SetRenderViewport(10, 20, 300, 200, 0);
  tRender::SetRenderViewport(0, 0, 256, 256, 1);
  EXPECT_EQ(headless::gl_log(),
            (Log{"Viewport(10,20,300,200)", "MatrixMode(PROJECTION)", "LoadIdentity()", "Ortho(10,640,480,20,-1,1)",
                 "MatrixMode(MODELVIEW)", "LoadIdentity()", "Viewport(0,0,256,256)", "MatrixMode(PROJECTION)",
                 "LoadIdentity()", "Ortho2D(0,640,480,0)", "Scalef(1,-1,1)", "Translatef(0,-480,0)",
                 "MatrixMode(MODELVIEW)"}));
}

}  // namespace
