// The play loops' feedback layer on the real renderer (SDL offscreen driver):
// a bar drawn once is carried into the following frames by the texture alone,
// turned, scaled, moved and fading, and lands where the target mapping says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "modes/backgrounds.h"
#include "platform/core/backend.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/render_target.h"

namespace {

// The lit pixels of the screen: their centre, brightest red, count and the
// orientation of their main axis (degrees, y down).
struct Spot {
  int count = 0;
  double cx = 0, cy = 0;
  int peak = 0;
  double axis = 0;
};

Spot Measure(int threshold) {
  const int w = graphics_width(), h = graphics_height();
  const int p = grab_pixmap(0, 0, w, h);
  core::Pixmap* pm = core::pixmap_get(p);
  Spot s;
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int r = static_cast<int>(pm->rgba[static_cast<size_t>(y) * w + x] & 255);
      s.peak = std::max(s.peak, r);
      if (r >= threshold) lit.emplace_back(x, y);
    }
  free_pixmap(p);
  s.count = static_cast<int>(lit.size());
  if (s.count == 0) return s;
  for (auto [x, y] : lit) {
    s.cx += x + 0.5;
    s.cy += y + 0.5;
  }
  s.cx /= s.count;
  s.cy /= s.count;
  double sxx = 0, syy = 0, sxy = 0;
  for (auto [x, y] : lit) {
    const double dx = x + 0.5 - s.cx, dy = y + 0.5 - s.cy;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  s.axis = 0.5 * std::atan2(2 * sxy, sxx - syy) * 180 / M_PI;
  return s;
}

struct Layer {
  int width, height;
  float x, y, scale, rotation, alpha;  // how the texture is drawn into itself
};

// Where one pass of the layer takes a screen point: the texture holds the
// canvas bottom-up (the screen sits in its lower-left corner), is drawn about
// its centre under the target's flipped mapping of the screen onto
// 1024 x 1024, and lands there in canvas pixels.
std::pair<double, double> Carry(const Layer& l, double x, double y) {
  const double u = x - 512, v = (l.height - y) - 512;
  const double a = l.rotation * M_PI / 180;
  const double qx = l.x + l.scale * (u * std::cos(a) - v * std::sin(a));
  const double qy = l.y + l.scale * (u * std::sin(a) + v * std::cos(a));
  return {qx * 1024.0 / l.width, l.height - qy * 1024.0 / l.height};
}

class FeedbackPixels : public ::testing::TestWithParam<Layer> {
 protected:
  void SetUp() override {
    const Layer& l = GetParam();
    ASSERT_EQ(open_graphics(l.width, l.height, 0, 60, 0), 1);
    InitRenderFile();
    feedbackTarget = tRender::Create(1024, 1024, 2);
    ASSERT_NE(feedbackTarget, 0);
  }
  void TearDown() override { close_main_graphics(); }
};

TEST_P(FeedbackPixels, ADrawnBarSpiralsOnThroughTheNextFrames) {
  const Layer l = GetParam();
  const float s = l.width / 640.0f;
  clear_screen();
  set_draw_color(255, 255, 255);
  draw_rect(290 * s, 236 * s, 60, 8);  // a level bar, so turning shows
  Spot previous = Measure(20);
  ASSERT_EQ(previous.count, 480);
  // The frame that draws the bar copies it into the layer.
  DrawGameFeedbackBackground(s, s, 15.0f, 0.0f, 255, 255, 255);
  present_frame(0);

  double x = previous.cx, y = previous.cy;
  double brightness = 255;
  for (int generation = 1; generation <= 2; ++generation) {
    SCOPED_TRACE("generation " + std::to_string(generation));
    // Nothing but the layer is drawn from here on.
    clear_screen();
    DrawGameFeedbackBackground(s, s, 15.0f, 0.0f, 255, 255, 255);
    const Spot now = Measure(10);
    std::tie(x, y) = Carry(l, x, y);
    brightness *= l.alpha;
    ASSERT_GT(now.count, 0);
    EXPECT_NEAR(now.cx, x, 2.0);
    EXPECT_NEAR(now.cy, y, 2.0);
    EXPECT_NEAR(now.peak, brightness, 4.0);
    // Scaled up: the trail spreads over more pixels every pass.
    EXPECT_GT(now.count, previous.count * 3 / 2);
    // Turned: each pass tilts the bar further.
    EXPECT_LT(now.axis, previous.axis - 5.0);
    previous = now;
    present_frame(0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedbackPixels,
                         ::testing::Values(Layer{640, 480, 300, 320, 0.8f, 10, 0.4f},
                                           Layer{1024, 768, 512, 384, 1.1f, 10, 0.5f}),
                         [](const auto& info) { return std::to_string(info.param.width); });

}  // namespace
