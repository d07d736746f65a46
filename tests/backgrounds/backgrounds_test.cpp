// Backdrop, feedback layer, warp, blobs and asteroid belt, as recorded by the
// headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "modes/backgrounds.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"

namespace {

using headless::DrawCall;
using headless::Op;

// Handles of the stand-alone pictures that the drawing code gets through its image globals.
struct Images {
  int backdrop, spark, glow, blob, rock, target;
};

// The images are made on the first call and reused by later tests, so the graphics must be open
// before it. SetUp keeps that order.
const Images& images() {
  static Images im = [] {
    InitRenderFile();
    Images i{};
    i.backdrop = create_image(115, 121, 1, -1);
    i.spark = create_image(173, 173, 1, -1);
    i.glow = create_image(16, 16, 1, -1);
    i.blob = create_image(20, 20, 1, -1);
    i.rock = create_image(32, 32, 1, -1);
    i.target = tRender::Create(1024, 1024, 2);
    return i;
  }();
  return im;
}

// Keeps the order of drawing. Each role has its own image, so the handle alone tells which part of
// the effect a draw belongs to.
std::vector<DrawCall> DrawsOf(int image) {
  std::vector<DrawCall> out;
  for (const auto& c : headless::current_frame())
    if (c.image == image && c.op == Op::Image) out.push_back(c);
  return out;
}

class Backgrounds : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    ASSERT_EQ(open_graphics(640, 480, 0, 60, 0), 1);
    // A fixed seed makes the random start positions the same on each run.
    seed_random(99);
    const Images& im = images();
    backgroundImage = im.backdrop;
    aredSparkImage = im.spark;
    blobImage = im.glow;
    blob3Image = im.blob;
    asteroid2Image = im.rock;
    feedbackTarget = im.target;
  }
  // One probe draw shows the state a function leaves behind.
  DrawCall StateAfter() {
    // The probe joins the recorded frame, so back() is this rectangle and carries whatever state
    // was left set.
    draw_rect(0, 0, 1, 1);
    return headless::current_frame().back();
  }
};

// The neutral drawing state. A function that leaves anything else behind would tint, turn or scale
// whatever is drawn next.
void ExpectResetState(const DrawCall& c) {
  EXPECT_EQ(c.blend, BLEND_ALPHA);
  EXPECT_FLOAT_EQ(c.alpha, 1.0f);
  EXPECT_FLOAT_EQ(c.rotation, 0.0f);
  EXPECT_FLOAT_EQ(c.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(c.scaleY, 1.0f);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 255);
  EXPECT_EQ(c.b, 255);
}

// The centre is scaled: 500 x 1.6 = 800 and 240 x 1.6 = 384. The picture's size takes both
// factors, 1.6 x 15.5 = 24.8. Turn, tint and alpha arrive unchanged, the alpha from the global.
TEST_F(Backgrounds, BackdropIsScaledTurnedTintedAndPlacedByTheScalePair) {
  backdropAlpha = 0.25f;
  set_blend_mode(BLEND_ALPHA);
  EXPECT_EQ(DrawBackground(1.6f, 1.6f, 15.5f, 123.0f, 10, 20, 30, 500.0f, 240.0f), 0);
  auto d = DrawsOf(backgroundImage);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FLOAT_EQ(d[0].x, 800.0f);
  EXPECT_FLOAT_EQ(d[0].y, 384.0f);
  EXPECT_FLOAT_EQ(d[0].scaleX, 1.6f * 15.5f);
  EXPECT_FLOAT_EQ(d[0].scaleY, 1.6f * 15.5f);
  EXPECT_FLOAT_EQ(d[0].rotation, 123.0f);
  EXPECT_FLOAT_EQ(d[0].alpha, 0.25f);
  EXPECT_EQ(d[0].blend, BLEND_ALPHA);
  EXPECT_EQ(d[0].r, 10);
  EXPECT_EQ(d[0].g, 20);
  EXPECT_EQ(d[0].b, 30);
  ExpectResetState(StateAfter());
}

// The feedback texture, where and how each variant draws it back into itself.
struct FeedbackCase {
  // Also becomes the name of the test case, so it must be unique and hold letters and digits.
  const char* name;
  bool menu;
  // Passed for both axes; it selects the 640 or the 1024 layout.
  float scaleX;
  // Expected place and look of the layer. Scale and alpha are fixed for each layout and do not
  // follow from scaleX by one formula.
  float x, y, scale, rotation, alpha;
  // Used by the menu cases alone; the game variant draws no spark, and its zeros are never
  // compared.
  float sparkX, sparkY, sparkScale;
};

class FeedbackLayer : public Backgrounds, public ::testing::WithParamInterface<FeedbackCase> {};

TEST_P(FeedbackLayer, RedrawsTheTextureIntoItselfWithOneCopy) {
  const FeedbackCase c = GetParam();
  // Empties the log so that its front and back belong to this one draw.
  headless::clear_gl_log();
  const float angle = 33.0f;
  if (c.menu) DrawMenuFeedbackBackground(c.scaleX, c.scaleX, 15.0f, angle, 255, 0, 150);
  else DrawGameFeedbackBackground(c.scaleX, c.scaleX, 15.0f, angle, 255, 0, 150);

  auto layer = DrawsOf(feedbackTarget);
  ASSERT_EQ(layer.size(), 1u);
  EXPECT_FLOAT_EQ(layer[0].x, c.x);
  EXPECT_FLOAT_EQ(layer[0].y, c.y);
  EXPECT_FLOAT_EQ(layer[0].scaleX, c.scale);
  EXPECT_FLOAT_EQ(layer[0].scaleY, c.scale);
  EXPECT_FLOAT_EQ(layer[0].rotation, c.rotation);
  EXPECT_FLOAT_EQ(layer[0].alpha, c.alpha);
  EXPECT_EQ(layer[0].blend, BLEND_LIGHT);
  EXPECT_EQ(layer[0].r, 255);
  EXPECT_EQ(layer[0].g, 0);
  EXPECT_EQ(layer[0].b, 150);

  auto spark = DrawsOf(aredSparkImage);
  if (c.menu) {
    ASSERT_EQ(spark.size(), 1u);
    EXPECT_FLOAT_EQ(spark[0].x, c.sparkX);
    EXPECT_FLOAT_EQ(spark[0].y, c.sparkY);
    EXPECT_FLOAT_EQ(spark[0].scaleX, c.sparkScale);
    EXPECT_FLOAT_EQ(spark[0].rotation, angle * 2.0f);
    EXPECT_FLOAT_EQ(spark[0].alpha, 1.0f);
    EXPECT_EQ(spark[0].blend, BLEND_LIGHT);
    EXPECT_EQ(spark[0].r, 255);
    EXPECT_EQ(spark[0].b, 150);
  } else {
    EXPECT_TRUE(spark.empty());
  }

  // Drawn inside the target, then one copy of the whole 1024 x 1024 target;
  // nothing is read back into memory.
  const auto& gl = headless::gl_log();
  // The first entry must switch to the target's own size, since the layer is drawn inside the
  // texture before the copy is taken.
  ASSERT_FALSE(gl.empty());
  EXPECT_EQ(gl.front(), "Viewport(0,0,1024,1024)");
  int copies = 0;
  // Each comparison adds 0 or 1, which counts the matching log entries.
  for (const auto& s : gl) copies += s == "CopyTexImage2D(0,0,1024,1024)";
  EXPECT_EQ(copies, 1);
  for (const auto& call : headless::current_frame()) EXPECT_NE(call.op, Op::Grab);
  EXPECT_EQ(gl.back(), "LoadIdentity()");  // back to the screen mapping
  ExpectResetState(StateAfter());
}

INSTANTIATE_TEST_SUITE_P(
    Variants, FeedbackLayer,
    ::testing::Values(FeedbackCase{"Game640", false, 1.0f, 300, 320, 0.8f, 10, 0.4f, 0, 0, 0},
                      FeedbackCase{"Game1024", false, 1.6f, 512, 384, 1.1f, 10, 0.5f, 0, 0, 0},
                      FeedbackCase{"Menu640", true, 1.0f, 320, 350, 0.8f, 10, 0.4f, 180, 120, 0.5f},
                      FeedbackCase{"Menu1024", true, 1.6f, 512, 384, 1.3f, 8, 0.4f, 512, 384, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Distances start between -500 and 0, so no glow is past the centre yet, and their spread makes
// them come out one after another. The stale warpFrame of 33 must go back to 0.
TEST_F(Backgrounds, WarpStartsEveryGlowBelowTheCentre) {
  warpFrame = 33;
  InitWarpEffect();
  EXPECT_EQ(warpFrame, 0);
  int differentColours = 0;
  for (int i = 0; i < warpBlobPoolSize; ++i) {
    ASSERT_EQ(warpBlobAlive[i], 1) << i;
    ASSERT_GE(warpBlobDistance[i], -500) << i;
    ASSERT_LE(warpBlobDistance[i], 0) << i;
    ASSERT_GE(warpBlobAngle[i], 0) << i;
    ASSERT_LE(warpBlobAngle[i], 360) << i;
    differentColours += warpBlobRed[i] != warpBlobGreen[i] || warpBlobGreen[i] != warpBlobBlue[i];
  }
  // Counts glows whose three colour parts are not all equal; equal parts would make grey.
  EXPECT_GT(differentColours, 900);
}

// One step adds 20 pixels. A glow that began at -19 is now at 1 and gets drawn, while one that
// began at -20 stands at 0 and does not. Positions are cut to whole pixels after the centre is
// added.
TEST_F(Backgrounds, WarpGlowsFlyOutAndAreDrawnOnlyOncePastTheCentre) {
  InitWarpEffect();
  std::vector<int> before(warpBlobDistance, warpBlobDistance + warpBlobPoolSize);
  UpdateWarpEffect(1.6f, 1.6f);
  int expectedDraws = 0;
  for (int i = 0; i < 701; ++i) {
    ASSERT_EQ(warpBlobDistance[i], before[i] + 20) << i;
    expectedDraws += warpBlobDistance[i] > 0;
    const double a = warpBlobAngle[i];
    const float s = 1.6f;
    EXPECT_EQ(warpBlobX[i], static_cast<int>(warpBlobDistance[i] * cos_degrees(a) + 320.0 * s)) << i;
    EXPECT_EQ(warpBlobY[i], static_cast<int>(warpBlobDistance[i] * sin_degrees(a) + 240.0 * s)) << i;
  }
  // Slots past the effect's 701 glows never move.
  for (int i = 701; i < warpBlobPoolSize; ++i) ASSERT_EQ(warpBlobDistance[i], before[i]) << i;
  auto d = DrawsOf(blobImage);
  EXPECT_EQ(static_cast<int>(d.size()), expectedDraws);
  // Guards against a run in which no glow is past the centre, where the loop below would check
  // nothing.
  EXPECT_GT(expectedDraws, 0);
  for (const auto& c : d) {
    EXPECT_EQ(c.blend, BLEND_LIGHT);
    EXPECT_FLOAT_EQ(c.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(c.alpha, 0.5f);
  }
}

TEST_F(Backgrounds, WarpRestartsGlowsForFortyFramesThenEmptiesItself) {
  InitWarpEffect();
  // Within the warp's first 40 frames glows that leave start again.
  for (int f = 0; f < 100; ++f) {
    // Holds the counter below 40. In 100 steps of 20 pixels each glow covers more than the 900
    // between its lowest start and the edge, so each has left and started again.
    warpFrame = f % 40;
    UpdateWarpEffect(1.0f, 1.0f);
  }
  for (int i = 0; i < 701; ++i) ASSERT_EQ(warpBlobAlive[i], 1) << i;
  // Afterwards every glow dies at the edge: 400 + 500 pixels take 45 frames.
  warpFrame = 40;
  // 46 steps cover 920 pixels, enough even for a glow that has just restarted at -500.
  for (int f = 0; f < 46; ++f) UpdateWarpEffect(1.0f, 1.0f);
  for (int i = 0; i < 701; ++i) ASSERT_EQ(warpBlobAlive[i], 0) << i;
  for (int i = 701; i < warpBlobPoolSize; ++i) ASSERT_EQ(warpBlobAlive[i], 1) << i;
  // Clears the recorded draws, so the empty result belongs to the next update alone.
  headless::reset();
  UpdateWarpEffect(1.0f, 1.0f);
  EXPECT_TRUE(DrawsOf(blobImage).empty());
}

// The centre follows each axis of the scale pair; the edge where glows
// restart follows the width alone.
TEST_F(Backgrounds, WarpCentreUsesBothScalesAndTheEdgeTheWidth) {
  // The edge is 400 x 2.0 = 800. Glow 0 reaches 640 and flies on; with the height scale the edge
  // would be 600 and it would restart. Glow 1 reaches 810 and restarts.
  InitWarpEffect();
  warpFrame = 10;
  warpBlobDistance[0] = 620;  // past 400 x 1.5 once stepped, within 400 x 2
  warpBlobAngle[0] = 90;
  warpBlobDistance[1] = 790;  // past 400 x 2 once stepped
  warpBlobAngle[1] = 0;
  UpdateWarpEffect(2.0f, 1.5f);
  EXPECT_EQ(warpBlobDistance[0], 640);
  EXPECT_EQ(warpBlobX[0], static_cast<int>(640 * cos_degrees(90) + 640.0));
  EXPECT_EQ(warpBlobY[0], static_cast<int>(640 * sin_degrees(90) + 360.0));
  EXPECT_LE(warpBlobDistance[1], 0);  // restarted below the centre
  // Glow 1 is placed with its old distance of 810 before it restarts, so it is still shown once
  // outside the edge.
  EXPECT_EQ(warpBlobX[1], static_cast<int>(810 + 640.0));
  EXPECT_EQ(warpBlobY[1], 360);
}

// No speed may be zero on either axis, or a blob would hang still or slide along a line. After the
// start values are checked, blob 0 is set by hand next to the right and top edges, moving outward.
TEST_F(Backgrounds, BlobsNeverRestAndBounceOffTheEdges) {
  InitBlobBackground(1.6f, 1.6f);
  for (int i = 0; i < bounceBlobCapacity; ++i) {
    EXPECT_NE(bounceBlobVX[i], 0.0f) << i;
    EXPECT_NE(bounceBlobVY[i], 0.0f) << i;
    EXPECT_LE(std::fabs(bounceBlobVX[i]), 2.0f);
    EXPECT_GE(bounceBlobX[i], 0.0f);
    EXPECT_LE(bounceBlobX[i], 1024.0f);
    EXPECT_LE(bounceBlobY[i], 768.0f);
  }
  bounceBlobX[0] = 1023.0f;
  bounceBlobVX[0] = 2.0f;
  bounceBlobY[0] = 1.0f;
  bounceBlobVY[0] = -1.0f;
  bounceBlobRed[0] = 12;
  headless::reset();
  UpdateBlobBackground(1.6f, 1.6f);
  // Past the edge it is drawn outside once and turns back.
  EXPECT_FLOAT_EQ(bounceBlobX[0], 1023.0f + 3.2f);
  // The speed is 2.0 x 1.6 = 3.2 pixels a frame, so x goes to 1026.2. The turn changes just the
  // sign of the speed, and the next update brings the blob back to 1023.
  EXPECT_FLOAT_EQ(bounceBlobVX[0], -2.0f);
  EXPECT_FLOAT_EQ(bounceBlobY[0], 1.0f - 1.6f);
  EXPECT_FLOAT_EQ(bounceBlobVY[0], 1.0f);
  auto d = DrawsOf(blob3Image);
  ASSERT_EQ(d.size(), static_cast<size_t>(bounceBlobCapacity));
  EXPECT_FLOAT_EQ(d[0].x, 1023.0f + 3.2f);
  EXPECT_EQ(d[0].r, 12);
  EXPECT_FLOAT_EQ(d[0].scaleX, 3.2f);
  EXPECT_EQ(d[0].blend, BLEND_LIGHT);
  EXPECT_FLOAT_EQ(d[0].alpha, 0.5f);
  UpdateBlobBackground(1.6f, 1.6f);
  EXPECT_FLOAT_EQ(bounceBlobX[0], 1023.0f);
  ExpectResetState(StateAfter());
}

// One depth of the belt: pointers to the game's own arrays, the band it starts in, and its fall
// and picture scale.
struct Layer {
  float* xs;
  float* ys;
  // lo and hi are distances from the nearer side before scaling. fall is in real pixels a frame
  // and scale is the picture's size; neither is multiplied by the screen scale.
  float lo, hi, fall, scale;
};

// Listed in the order in which one rock's five layers are drawn, which the draw check below
// indexes by.
std::vector<Layer> Layers() {
  return {{beltRockX1, beltRockY1, 280, 320, 1, 0.4f},
          {beltRockX2, beltRockY2, 225, 300, 2, 0.6f},
          {beltRockX3, beltRockY3, 150, 250, 4, 0.8f},
          {beltRockX4, beltRockY4, 100, 200, 8, 1.0f},
          {beltRockX5, beltRockY5, 0, 128, 10, 1.5f}};
}

TEST_F(Backgrounds, BeltRocksStartInTheirBandsMirroredOnTheRight) {
  const float s = 1.6f;
  InitAsteroidBelt(s, s);
  for (const Layer& l : Layers()) {
    for (int i = 0; i < beltRockCapacity; ++i) {
      // The first 50 rocks belong to the left side and the rest to the right, where the distance
      // is taken from 1024.
      const float fromEdge = i < 50 ? l.xs[i] : 1024.0f - l.xs[i];
      // The bounds are whole pixels: 128 x 1.6 = 204.8 counts as 204.
      EXPECT_GE(fromEdge, std::trunc(l.lo * s)) << i;
      EXPECT_LE(fromEdge, std::trunc(l.hi * s)) << i;
      EXPECT_GE(l.ys[i], std::trunc(-48 * s));
      EXPECT_LE(l.ys[i], 768.0f);
    }
  }
  for (int i = 0; i < beltRockCapacity; ++i) {
    EXPECT_GE(beltRockSpin[i], 0);
    EXPECT_LE(beltRockSpin[i], 359);
  }
}

TEST_F(Backgrounds, BeltFallsAtFixedPixelSpeedsAndWrapsToTheSameTop) {
  const float s = 1.6f;
  InitAsteroidBelt(s, s);
  auto layers = Layers();
  for (auto& l : layers) l.ys[3] = 790.0f;  // below 500 x 1.6 = 800 after at most 10
  // 795 + 10 = 805 is past 800 and wraps. Rock 3 stops at exactly 800 in this layer, which does
  // not wrap yet.
  beltRockY5[4] = 795.0f;                   // passes 800 this frame
  // Taken after the rocks are placed by hand and before the update, so the differences are one
  // frame of falling.
  std::vector<std::vector<float>> before;
  for (const auto& l : layers) before.emplace_back(l.ys, l.ys + beltRockCapacity);
  const int spin = beltRockSpin[7];
  headless::reset();
  UpdateAsteroidBelt(s, s);
  for (size_t k = 0; k < layers.size(); ++k) {
    EXPECT_FLOAT_EQ(layers[k].ys[3], 790.0f + layers[k].fall) << k;
    EXPECT_FLOAT_EQ(layers[k].ys[7], before[k][7] + layers[k].fall) << k;
  }
  // The wrap goes to -48 itself, without the screen scale.
  EXPECT_FLOAT_EQ(beltRockY5[4], -48.0f);
  EXPECT_EQ(beltRockSpin[7], spin + 1);

  auto d = DrawsOf(asteroid2Image);
  ASSERT_EQ(d.size(), static_cast<size_t>(beltRockCapacity * 5));
  for (int k = 0; k < 5; ++k) {
    // Each rock draws its five layers in a row, so the draws of rock 7 begin at index 35.
    const DrawCall& c = d[7 * 5 + k];
    EXPECT_FLOAT_EQ(c.scaleX, layers[k].scale) << k;
    EXPECT_FLOAT_EQ(c.x, layers[k].xs[7]) << k;
    EXPECT_FLOAT_EQ(c.y, layers[k].ys[7]) << k;
    EXPECT_FLOAT_EQ(c.rotation, static_cast<float>(spin + 1));
    EXPECT_FLOAT_EQ(c.alpha, 0.3f);
    EXPECT_EQ(c.blend, BLEND_LIGHT);
  }
  ExpectResetState(StateAfter());
}

}  // namespace
