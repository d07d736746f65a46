// The feedback layer over many frames, on the real renderer (SDL offscreen
// driver) with the game's own backdrop, spark and render target: the menu's
// frames and the play frames must leave trails over a dark field, not flood
// the screen with the layer's tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "modes/backgrounds.h"
#include "platform/core/backend.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/render_target.h"

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// The visible screen, top row first, one 0xAABBGGRR word a pixel.
std::vector<uint32_t> Screen() {
  const int w = graphics_width(), h = graphics_height();
  const int p = grab_pixmap(0, 0, w, h);
  std::vector<uint32_t> px = core::pixmap_get(p)->rgba;
  free_pixmap(p);
  return px;
}

int Channel(uint32_t v, int c) { return static_cast<int>((v >> (8 * c)) & 255); }

Rgb Mean(const std::vector<uint32_t>& px) {
  Rgb m;
  for (uint32_t v : px) {
    m.r += Channel(v, 0);
    m.g += Channel(v, 1);
    m.b += Channel(v, 2);
  }
  m.r /= px.size();
  m.g /= px.size();
  m.b /= px.size();
  return m;
}

// A white disc of the given diameter, opaque inside, transparent outside,
// its handle at the centre.
int WhiteDisc(int size) {
  core::ImageData d;
  d.width = d.height = size;
  d.handleX = d.handleY = size / 2.0f;
  d.pixels.assign(1, std::vector<uint32_t>(static_cast<size_t>(size) * size));
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      d.pixels[0][static_cast<size_t>(y) * size + x] = dx * dx + dy * dy < r * r ? 0xFFFFFFFFu : 0u;
    }
  d.version.assign(1, 1);
  return core::image_add(std::move(d));
}

// Opens a w x 3/4 w game screen with the game's own backdrop, spark and
// 1024 x 1024 render target, as start-up loads them, and clears it.
void OpenWithLayer(int w) {
  ASSERT_EQ(open_graphics(w, w * 3 / 4, 0, 60, 0), 1);
  static bool registered = false;
  if (!registered) RegisterEmbeddedAssets();
  registered = true;
  InitRenderFile();
  set_auto_mid_handle(1);
  aredSparkImage = load_image("incbin::graphics/aredspark.bmp", -1);
  LoadBackgroundImage();
  ASSERT_NE(aredSparkImage, 0);
  ASSERT_NE(backgroundImage, 0);
  feedbackTarget = tRender::Create(1024, 1024, 2);
  ASSERT_NE(feedbackTarget, 0);
  ResetDrawState();
  ClearScreen();
}

class FeedbackTrails : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWithLayer(GetParam()));
    s = GetParam() / 640.0f;
  }
  void TearDown() override { close_main_graphics(); }

  // The main menu's frame: backdrop and feedback layer in the menu colour,
  // then what the frame adds on top, the present and the darkening.
  template <class Extra>
  void MenuFrame(Extra extra) {
    backdropAlpha = 0.1f;
    menuAngle += 0.05f;
    if (menuAngle > 359) menuAngle = 0;
    menuScale += 0.08f;
    DrawBackground(s, s, menuScale, menuAngle, 255, 0, 150, 320, 240);
    DrawMenuFeedbackBackground(s, s, menuScale, menuAngle, 255, 0, 150);
    extra();
    present_frame(0);
    DimScreen(s, s);
  }
  void MenuFrame() {
    MenuFrame([] {});
  }

  float s = 1;
  float menuAngle = 123, menuScale = 15;
};

// 600 menu frames: the screen settles well away from the layer's tint.
TEST_P(FeedbackTrails, MenuStaysDarkOverSixHundredFrames) {
  std::vector<uint32_t> shown;
  for (int f = 0; f < 600; ++f) MenuFrame([&] {
      if (f == 599) shown = Screen();
    });
  const Rgb m = Mean(shown);
  std::printf("menu at %d x %d after 600 frames: mean colour %.1f, %.1f, %.1f\n", graphics_width(),
              graphics_height(), m.r, m.g, m.b);
  EXPECT_LT(m.r, 128);
  EXPECT_LT(m.g, 128);
  EXPECT_LT(m.b, 128);
}

// What a spot adds to the screen: per pixel, how much brighter its brightest
// channel is than in the same frame drawn without the spot.
struct Lift {
  int peak = 0;
  int pixels = 0;            // lifted by at least kSeen levels
  double mean = 0;           // their mean lift
  double field = 0;          // the mean brightness beneath them without the spot
  double cx = 0, cy = 0;     // their centre, weighted by lift
  static constexpr int kSeen = 3;
};

Lift Compare(const std::vector<uint32_t>& with, const std::vector<uint32_t>& without, int w) {
  Lift l;
  double sum = 0;
  for (size_t i = 0; i < with.size(); ++i) {
    int lift = 0, below = 0;
    for (int c = 0; c < 3; ++c) {
      lift = std::max(lift, Channel(with[i], c) - Channel(without[i], c));
      below = std::max(below, Channel(without[i], c));
    }
    l.peak = std::max(l.peak, lift);
    if (lift < Lift::kSeen) continue;
    ++l.pixels;
    sum += lift;
    l.field += below;
    l.cx += (static_cast<double>(i % w) + 0.5) * lift;
    l.cy += (static_cast<double>(i / w) + 0.5) * lift;
  }
  if (l.pixels > 0) {
    l.mean = sum / l.pixels;
    l.field /= l.pixels;
    l.cx /= sum;
    l.cy /= sum;
  }
  return l;
}

// A bright spot drawn into one menu frame is carried on by the layer: ten
// frames later its trail, turned and scaled away from where it was drawn,
// still lifts a patch larger than the spot above the same frames drawn
// without it, only fainter.
TEST_P(FeedbackTrails, SpotDrawnOnceLeavesAFadingTrail) {
  const int size = static_cast<int>(48 * s);
  const int spot = WhiteDisc(size);
  const float spotX = 200 * s, spotY = 150 * s;
  constexpr int kSettle = 300, kAfter = 10;
  auto run = [&](bool withSpot) {
    ClearScreen();
    menuAngle = 123;
    menuScale = 15;
    // The layer keeps its texture between runs: a few frames over a black
    // screen wash out what the last run left, so both runs start alike.
    for (int f = 0; f < 3; ++f) MenuFrame();
    std::vector<uint32_t> drawn, later;
    for (int f = 0; f <= kSettle + kAfter; ++f) MenuFrame([&] {
        if (withSpot && f == kSettle) {
          set_blend_mode(BLEND_ALPHA);
          draw_image(spot, spotX, spotY, 0);
          ResetDrawState();
        }
        if (f == kSettle) drawn = Screen();
        if (f == kSettle + kAfter) later = Screen();
      });
    return std::make_pair(drawn, later);
  };
  const auto [plainDrawn, plainLater] = run(false);
  const auto [spotDrawn, spotLater] = run(true);
  const int w = graphics_width();
  const Lift first = Compare(spotDrawn, plainDrawn, w);
  const Lift trail = Compare(spotLater, plainLater, w);
  std::printf("spot at %d x %d: peak lift %d when drawn; 10 frames later %d pixels lifted (peak %d, mean %.1f over a "
              "field of %.1f) around (%.0f, %.0f)\n",
              w, graphics_height(), first.peak, trail.pixels, trail.peak, trail.mean, trail.field, trail.cx, trail.cy);
  ASSERT_GE(first.peak, 128) << "the spot must show when drawn";
  EXPECT_NEAR(first.cx, spotX, 2);
  EXPECT_NEAR(first.cy, spotY, 2);
  // Still there: a patch at least the spot's size stands a step above the
  // frames without it (the renderer is deterministic: without the spot the
  // two runs give the same pixels), on average 8 % brighter than what lies
  // beneath, a contrast the eye picks out on a patch that large. Over a
  // flooded field the same lift would be lost.
  EXPECT_GE(trail.pixels, M_PI * size * size / 4);
  EXPECT_GE(trail.mean, 0.08 * trail.field);
  // Fainter than when drawn.
  EXPECT_LT(trail.peak, first.peak / 4);
  // Carried along its trail, away from where it was drawn.
  EXPECT_GT(std::hypot(trail.cx - spotX, trail.cy - spotY), size);
}

// The play frames with the tutorial's backdrop: a white sprite drawn in the
// middle every frame still stands out from the field around it.
class FeedbackTrailsPlay : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWithLayer(1024)); }
  void TearDown() override { close_main_graphics(); }
};

TEST_F(FeedbackTrailsPlay, WhiteSpriteStaysDistinguishable) {
  const float s = 1.6f;
  const int sprite = WhiteDisc(32);
  // The tutorial's backdrop; the play loops' zoom and turn.
  backdropAlpha = 0.2f;
  float zoom = 15, turn = 200;
  std::vector<uint32_t> shown;
  for (int f = 0; f < 200; ++f) {
    turn += 0.1f;
    zoom += 0.02f;
    DrawBackground(s, s, zoom, turn, 255, 100, 255, 500, 240);
    DrawGameFeedbackBackground(s, s, zoom, turn, 255, 100, 255);
    draw_image(sprite, 320 * s, 240 * s, 0);
    ResetDrawState();
    if (f == 199) shown = Screen();
    present_frame(0);
    DimScreen(s, s);
  }
  // The sprite's pixels against a ring of field around it.
  auto ring = [&](double r0, double r1) {
    std::vector<uint32_t> px;
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) {
        const double d = std::hypot(x + 0.5 - 512, y + 0.5 - 384);
        if (d >= r0 && d < r1) px.push_back(shown[static_cast<size_t>(y) * 1024 + x]);
      }
    return Mean(px);
  };
  const Rgb inside = ring(0, 12), around = ring(40, 120);
  std::printf("white sprite after 200 play frames: %.0f, %.0f, %.0f on a field of %.0f, %.0f, %.0f\n", inside.r,
              inside.g, inside.b, around.r, around.g, around.b);
  // White stays white, and the field around it, trail included, stays well
  // below it in every channel.
  const double dimmest = std::min({inside.r, inside.g, inside.b});
  const double brightest = std::max({around.r, around.g, around.b});
  EXPECT_GE(dimmest, 240);
  EXPECT_GE(dimmest - brightest, 96);
}

INSTANTIATE_TEST_SUITE_P(Screens, FeedbackTrails, ::testing::Values(640, 1024),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
