// The canvas is a 32-bit surface with destination alpha: the blend modes
// write its alpha as they write its colour, the render target's copy carries
// that alpha, and everything a person sees of the canvas (the window, a
// screenshot, a grabbed picture) is opaque all the same.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba Unpack(uint32_t v) {
  return {static_cast<int>(v & 255), static_cast<int>((v >> 8) & 255), static_cast<int>((v >> 16) & 255),
          static_cast<int>(v >> 24)};
}

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 2) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                       << ") want (" << want.r << "," << want.g << "," << want.b << "," << want.a
                                       << ")";
}

// What the canvas itself holds at a screen pixel, alpha included.
Rgba CanvasAt(int x, int y) {
  sdl::renderer_flush();
  unsigned char px[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, graphics_height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  return {px[0], px[1], px[2], px[3]};
}

// What grab_pixmap (the screenshot's source) reads at a screen pixel.
Rgba PixmapAt(int x, int y) {
  const int p = grab_pixmap(x, y, 1, 1);
  const Rgba v = Unpack(core::pixmap_get(p)->rgba[0]);
  free_pixmap(p);
  return v;
}

int Byte(float alpha) { return static_cast<int>(alpha * 255 + 0.5f); }

void DefaultState() {
  set_blend_mode(BLEND_ALPHA);
  set_draw_color(255, 255, 255);
  set_draw_alpha(1);
  set_draw_rotation(0);
  set_draw_scale(1, 1);
}

// A rectangle drawn without blending: its colour and alpha replace the
// canvas's, so a test can set up any alpha below a draw.
void Fill(int x, int y, int w, int h, int r, int g, int b, float alpha) {
  set_blend_mode(BLEND_SOLID);
  set_draw_color(r, g, b);
  set_draw_alpha(alpha);
  draw_rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
  DefaultState();
}

class CanvasAlpha : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    DefaultState();
    clear_screen();
  }
  void TearDown() override { close_main_graphics(); }
};

TEST_F(CanvasAlpha, ClearedCanvasIsOpaqueBlack) {
  EXPECT_TRUE(Near(CanvasAt(0, 0), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(CanvasAt(639, 479), {0, 0, 0, 255}));
}

// Each blend mode applies its colour factors to alpha too, as a window's
// back buffer with destination alpha does.
TEST_F(CanvasAlpha, BlendModesWriteAlphaWithTheirColourFactors) {
  struct Case {
    const char* what;
    float below;  // canvas alpha before the draw
    int blend;
    float alpha;  // draw alpha
    float want;
  };
  const Case cases[] = {
      {"solid replaces it", 1.0f, BLEND_SOLID, 0.5f, 0.5f},
      {"darkening an opaque pixel", 1.0f, BLEND_ALPHA, 0.4f, 0.4f * 0.4f + 0.6f * 1.0f},
      {"darkening keeps 0.4 at 0.4", 0.4f, BLEND_ALPHA, 0.4f, 0.4f},
      {"opaque drawing sets 1", 0.4f, BLEND_ALPHA, 1.0f, 1.0f},
      {"light adds alpha squared", 0.4f, BLEND_LIGHT, 0.4f, 0.4f + 0.4f * 0.4f},
      {"light saturates", 0.5f, BLEND_LIGHT, 1.0f, 1.0f},
      {"shade multiplies", 0.8f, BLEND_SHADE, 0.5f, 0.4f},
      {"mask writes what passes", 0.4f, BLEND_MASK, 0.75f, 0.75f},
      {"mask leaves what it drops", 0.4f, BLEND_MASK, 0.25f, 0.4f},
  };
  int x = 0;
  for (const Case& c : cases) {
    Fill(x, 0, 10, 10, 200, 200, 200, c.below);
    set_blend_mode(c.blend);
    set_draw_color(0, 0, 0);
    set_draw_alpha(c.alpha);
    draw_rect(static_cast<float>(x), 0, 10, 10);
    DefaultState();
    EXPECT_NEAR(CanvasAt(x + 5, 5).a, Byte(c.want), 2) << c.what;
    x += 12;
  }
}

// The render target's copy reads the canvas alpha into the texture, where it
// weighs the texels when the texture is drawn back.
TEST_F(CanvasAlpha, RenderTargetCopyCarriesTheCanvasAlpha) {
  const GlCalls& gl = platform_gl();
  int target = create_image(1024, 1024, 1, 2);
  ASSERT_NE(target, 0);
  set_image_handle(target, 0, 0);
  ASSERT_EQ(create_gl_image_frame(target, lock_image(target, 0), 2), 1);
  unlock_image(target, 0);
  Fill(0, 0, 640, 480, 255, 255, 255, 0.4f);  // white at alpha 0.4 over the whole screen
  gl.BindTexture2D(image_gl_texture(target, 0));
  gl.CopyTexImage2D(0, 0, 1024, 1024);

  // Drawn back over red, the white weighs 0.4 and the red shows through.
  Fill(0, 0, 640, 480, 255, 0, 0, 1.0f);
  draw_image_rect(target, 0, 0, 640, 480);
  // The screen sits in the texture's first 640 x 480 texels.
  EXPECT_TRUE(Near(PixmapAt(100, 100), {255, 102, 102, 255}, 3));
  // Texels from the canvas beyond the screen: cleared, opaque black.
  EXPECT_TRUE(Near(PixmapAt(500, 400), {0, 0, 0, 255}, 3));
}

// The copy carries every byte of the canvas area, colour and alpha, into the
// texture, whether it goes into the texture's storage in place (a texture
// of the copy's size, copied into again and again) or replaces a texture of
// another size.
struct CopyCase {
  const char* name;
  int textureW, textureH;  // the texture before the copy
  int copyW, copyH;
};
std::ostream& operator<<(std::ostream& o, const CopyCase& c) { return o << c.name; }

class RenderTargetCopy : public ::testing::TestWithParam<CopyCase> {
 protected:
  void SetUp() override {
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    DefaultState();
  }
  void TearDown() override { close_main_graphics(); }
};

// A pattern of 8 x 8 cells in every colour and alpha (0 and 255 among them)
// over the canvas's first w x h pixels, drawn without blending under a
// mapping of the screen onto that area.
void FillPattern(int w, int h, int seed) {
  const GlCalls& gl = platform_gl();
  gl.Viewport(0, 0, w, h);
  gl.MatrixModeProjection();
  gl.LoadIdentity();
  gl.Ortho(0, w, 0, h, -1, 1);
  gl.MatrixModeModelView();
  gl.LoadIdentity();
  uint32_t state = static_cast<uint32_t>(seed);
  for (int y = 0; y < h; y += 8)
    for (int x = 0; x < w; x += 8) {
      state = state * 1664525u + 1013904223u;
      const int a = (state >> 24) % 5 == 0 ? 0 : (state >> 24) % 5 == 1 ? 255 : static_cast<int>(state >> 24);
      Fill(x, y, 8, 8, static_cast<int>(state & 255), static_cast<int>((state >> 8) & 255),
           static_cast<int>((state >> 16) & 255), a / 255.0f);
    }
  sdl::renderer_flush();
  gl.Viewport(0, 0, graphics_width(), graphics_height());
  gl.MatrixModeProjection();
  gl.LoadIdentity();
  gl.Ortho(0, graphics_width(), graphics_height(), 0, -1, 1);
  gl.MatrixModeModelView();
  gl.LoadIdentity();
}

TEST_P(RenderTargetCopy, CarriesEveryByteOfTheCanvasArea) {
  const CopyCase& c = GetParam();
  const GlCalls& gl = platform_gl();
  const int target = create_image(c.textureW, c.textureH, 1, 2);
  ASSERT_NE(target, 0);
  ASSERT_EQ(create_gl_image_frame(target, lock_image(target, 0), 2), 1);
  unlock_image(target, 0);
  const unsigned tex = image_gl_texture(target, 0);
  for (int round = 0; round < 3; ++round) {
    FillPattern(c.copyW, c.copyH, 17 + round);
    std::vector<unsigned char> canvas(static_cast<size_t>(c.copyW) * c.copyH * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, c.copyW, c.copyH, GL_RGBA, GL_UNSIGNED_BYTE, canvas.data());
    gl.BindTexture2D(tex);
    gl.CopyTexImage2D(0, 0, c.copyW, c.copyH);
    std::vector<unsigned char> copied(canvas.size(), 0x5A);
    glBindTexture(GL_TEXTURE_2D, tex);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    ASSERT_EQ(w, c.copyW);
    ASSERT_EQ(h, c.copyH);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, copied.data());
    size_t differing = 0, first = canvas.size();
    for (size_t i = 0; i < canvas.size(); ++i)
      if (canvas[i] != copied[i]) {
        ++differing;
        first = std::min(first, i);
      }
    EXPECT_EQ(differing, 0u) << "round " << round << ", first differing byte " << first << " (pixel "
                             << first / 4 % c.copyW << ", " << first / 4 / c.copyW << ")";
  }
  free_image(target);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderTargetCopy,
                         ::testing::Values(CopyCase{"in_place_1024", 1024, 1024, 1024, 1024},
                                           CopyCase{"in_place_screen", 640, 480, 640, 480},
                                           CopyCase{"resized", 256, 256, 1024, 1024}),
                         [](const ::testing::TestParamInfo<CopyCase>& i) { return std::string(i.param.name); });

// Screenshots show the picture as it was seen: alpha 1 whatever the canvas
// alpha, in the pixmap and in the PNG written from it.
TEST_F(CanvasAlpha, ScreenshotIsOpaque) {
  Fill(10, 10, 20, 20, 200, 100, 50, 0.4f);
  Fill(40, 10, 20, 20, 0, 0, 0, 0.25f);
  ASSERT_EQ(CanvasAt(15, 15).a, Byte(0.4f)) << "the canvas must hold the alpha for this test to mean anything";
  EXPECT_TRUE(Near(PixmapAt(15, 15), {200, 100, 50, 255}, 0));
  EXPECT_TRUE(Near(PixmapAt(45, 15), {0, 0, 0, 255}, 0));

  const int p = grab_pixmap(0, 0, 64, 32);
  char path[] = "/tmp/fizz_canvas_shot_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_EQ(save_pixmap_png(p, path, 6), 1);
  free_pixmap(p);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_file(&image, path), 0);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr), 0);
  std::remove(path);
  ASSERT_EQ(image.width, 64u);
  auto at = [&](int x, int y) {
    const unsigned char* q = &px[(static_cast<size_t>(y) * 64 + x) * 4];
    return Rgba{q[0], q[1], q[2], q[3]};
  };
  EXPECT_TRUE(Near(at(15, 15), {200, 100, 50, 255}, 0));
  EXPECT_TRUE(Near(at(45, 15), {0, 0, 0, 255}, 0));
  EXPECT_TRUE(Near(at(5, 5), {0, 0, 0, 255}, 0));
}

// A grabbed picture (the pause menu's frozen frame) draws back as the screen
// looked: opaque wherever the screen was drawn, its black included, however
// darkened the canvas alpha was.
TEST_F(CanvasAlpha, GrabbedPictureDrawsBackOpaque) {
  Fill(100, 100, 50, 50, 240, 120, 60, 1.0f);
  for (int i = 0; i < 5; ++i) {  // the play loops' darkening, frame after frame
    set_draw_color(0, 0, 0);
    set_draw_alpha(0.4f);
    draw_rect(0, 0, 640, 480);
    DefaultState();
  }
  const Rgba seen = PixmapAt(120, 120);
  ASSERT_LT(CanvasAt(120, 120).a, 128) << "the darkening must leave the canvas alpha low for this test";
  ASSERT_GT(seen.r, 10);

  // Masked and filtered, as the pause menu creates it.
  const int picture = create_image(640, 480, 1, -1);
  set_image_handle(picture, 0, 0);
  grab_image(picture, 0, 0, 0);
  // The grab reads the canvas; it does not change it.
  EXPECT_LT(CanvasAt(120, 120).a, 128);
  // Drawn over blue: nothing of the blue may show through.
  Fill(0, 0, 640, 480, 0, 0, 255, 1.0f);
  draw_image(picture, 0, 0, 0);
  EXPECT_TRUE(Near(PixmapAt(120, 120), seen, 1));
  EXPECT_TRUE(Near(PixmapAt(300, 300), {0, 0, 0, 255}, 0));  // black stays black
  EXPECT_TRUE(Near(PixmapAt(639, 0), {0, 0, 0, 255}, 0));
  free_image(picture);
}

// The window shows opaque pixels even where the driver gives its framebuffer
// an alpha channel, which a compositor would otherwise see through.
TEST(CanvasPresent, WindowWithAlphaShowsOpaquePixels) {
  // SDL takes GL attributes only once its video is started.
  ASSERT_EQ(open_graphics(64, 64, 0, 60, 0), 1);
  close_main_graphics();
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  const int opened = open_graphics(640, 480, 0, 60, 0);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  ASSERT_EQ(opened, 1);
  sdl::Display& d = sdl::display();
  DefaultState();
  clear_screen();
  Fill(10, 10, 20, 20, 200, 100, 50, 0.4f);
  present_frame(0);

  // Read the window's own framebuffer (the offscreen driver keeps it after
  // the swap).
  d.fbo.BindFramebuffer(sdl::kFramebuffer, 0);
  GLint alphaBits = 0;
  glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
  unsigned char px[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(15, 480 - 1 - 15, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  d.fbo.BindFramebuffer(sdl::kFramebuffer, d.canvasFbo);
  EXPECT_GT(alphaBits, 0) << "the driver gave the window no alpha: nothing to check";
  EXPECT_TRUE(Near({px[0], px[1], px[2], px[3]}, {200, 100, 50, 255}, 0));
  // The canvas keeps its own alpha for the next frame's copies.
  EXPECT_EQ(CanvasAt(15, 15).a, Byte(0.4f));
  close_main_graphics();
}

}  // namespace
