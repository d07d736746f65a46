// What the window shows after a present: the screen area of the canvas over
// the letterbox, and black wherever the letterbox leaves the drawable
// uncovered, whatever the window's framebuffer held before. Read back from
// the window's own framebuffer, which the offscreen driver keeps after the
// swap.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Case {
  const char* name;
  int width, height, depth;
  // Where the screen must land in the drawable (GL rows, bottom-up).
  int boxX, boxY, boxW, boxH;
};

std::ostream& operator<<(std::ostream& o, const Case& c) { return o << c.name; }
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// The window's whole drawable, rows bottom-up.
std::vector<Rgb> WindowPixels(int w, int h) {
  sdl::Display& d = sdl::display();
  d.fbo.BindFramebuffer(sdl::kFramebuffer, 0);
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  d.fbo.BindFramebuffer(sdl::kFramebuffer, d.canvasFbo);
  std::vector<Rgb> out(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {px[i * 4], px[i * 4 + 1], px[i * 4 + 2]};
  return out;
}

// Fills the window's own framebuffer with white, as a previous frame of
// another size or another program could have left it.
void SoilWindow() {
  sdl::renderer_flush();
  sdl::Display& d = sdl::display();
  d.fbo.BindFramebuffer(sdl::kFramebuffer, 0);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0, 0, 0, 1);
  d.fbo.BindFramebuffer(sdl::kFramebuffer, d.canvasFbo);
}

class PresentShows : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { close_main_graphics(); }
};

TEST_P(PresentShows, TheScreenOverTheLetterboxAndBlackBars) {
  const Case& c = GetParam();
  ASSERT_EQ(open_graphics(c.width, c.height, c.depth, 60, 0), 1);
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(sdl::display().window, &dw, &dh);
  // The cases are chosen for the offscreen driver's 1024 x 768 desktop.
  ASSERT_GE(dw, c.boxX + c.boxW);
  ASSERT_GE(dh, c.boxY + c.boxH);

  // The screen: red, with a blue square in its top-left corner.
  set_blend_mode(BLEND_SOLID);
  set_draw_alpha(1);
  set_draw_rotation(0);
  set_draw_scale(1, 1);
  set_draw_color(255, 0, 0);
  draw_rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
  set_draw_color(0, 0, 255);
  draw_rect(0, 0, static_cast<float>(c.width) / 4, static_cast<float>(c.height) / 4);
  for (int frame = 0; frame < 2; ++frame) {
    SoilWindow();
    present_frame(0);
    const std::vector<Rgb> px = WindowPixels(dw, dh);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * dw + x]; };
    int white = 0, barNotBlack = 0;
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x) {
        const Rgb p = at(x, y);
        if (p == Rgb{255, 255, 255}) ++white;
        const bool inBox = x >= c.boxX && x < c.boxX + c.boxW && y >= c.boxY && y < c.boxY + c.boxH;
        if (!inBox && !(p == Rgb{0, 0, 0})) ++barNotBlack;
      }
    EXPECT_EQ(white, 0) << "pixels of the old window content left, frame " << frame;
    EXPECT_EQ(barNotBlack, 0) << "bar pixels that are not black, frame " << frame;
    // The box shows the screen: red in its middle, blue at its top-left.
    EXPECT_EQ(at(c.boxX + c.boxW / 2, c.boxY + c.boxH / 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(c.boxX + c.boxW / 16, c.boxY + c.boxH - 1 - c.boxH / 16), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(c.boxX + c.boxW - 1 - c.boxW / 16, c.boxY + c.boxH / 16), (Rgb{255, 0, 0}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PresentShows,
    ::testing::Values(Case{"window_640x480", 640, 480, 0, 0, 0, 640, 480},
                      Case{"full_screen_640x480_scaled", 640, 480, 32, 0, 0, 1024, 768},
                      // 320 x 220 is wider than the desktop's 4:3: bars above and below.
                      Case{"full_screen_320x220_bars", 320, 220, 32, 0, 32, 1024, 704}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
