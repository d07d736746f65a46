/*
 * Draws the moving backdrops: a zoomed image, two feedback layers, warp glows, bouncing blobs and
 * a belt of falling rocks. The last three live in global pools that an Init function fills and an
 * Update function then moves and draws by one step per call, so Init has to come first. The
 * feedback layers draw into feedbackTarget, where each pass builds on the one before. Most drawing
 * functions reset the draw state when done, but UpdateWarpEffect leaves its tint, blend, scale and
 * alpha set.
 */
#include "modes/backgrounds.h"

#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"
#include "startup/render_target.h"

namespace {

// Glows 0..700 take part in the warp; the rest of the pool only gets reset.
constexpr int kWarpGlows = 701;
// While warpFrame is below this, glows that fly out start again; afterwards they die and the
// effect thins out.
constexpr int kWarpRestartFrames = 40;
// Slots below this take the left side of the screen, the others the right.
constexpr int kBeltHalf = beltRockCapacity / 2;

// The feedback texture drawn back into itself: additive, faint, turned and
// scaled about its centre, so anything drawn into it spirals away.
void DrawFeedbackTexture(float alpha, float rotation, float scale, float x, float y, int red, int green, int blue) {
  set_draw_alpha(alpha);
  set_draw_rotation(rotation);
  set_blend_mode(BLEND_LIGHT);
  set_draw_color(red, green, blue);
  mid_handle_image(feedbackTarget);
  set_draw_scale(scale, scale);
  draw_image(feedbackTarget, x, y, 0);
}

int RandomX(float lo, float hi, float scaleX) {
  // Each limit is scaled and then cut to a whole number, so 128 at scale 1.25 gives 160.
  return rand_int_range(static_cast<int>(lo * scaleX), static_cast<int>(hi * scaleX));
}

}  // namespace

int DrawBackground(float scaleX, float scaleY, float scale, float rotation, int red, int green, int blue, float x,
                   float y) {
  // The zoom multiplies the screen scale on each axis, so the image stretches with the screen.
  set_draw_scale(scaleX * scale, scaleY * scale);
  set_draw_alpha(backdropAlpha);
  set_draw_rotation(rotation);
  set_draw_color(red, green, blue);
  draw_image(backgroundImage, x * scaleX, y * scaleY, 0);
  ResetDrawState();
  return 0;
}

// The scale argument is part of the common backdrop signature; the layer
// itself is drawn at fixed sizes.
int DrawMenuFeedbackBackground(float scaleX, float /*scaleY*/, float /*scale*/, float angle, int red, int green,
                               int blue) {
  // From here to EndTextureTarget all drawing lands in the texture, so the two calls must stay
  // paired.
  tRender::BeginTextureTarget(feedbackTarget, 1);
  if (scaleX == 1.0f) {
    DrawFeedbackTexture(0.4f, 10.0f, 0.8f, 320.0f, 350.0f, red, green, blue);
    // The spark goes in after the old picture and at full strength. The next call finds it in the
    // texture, which is what feeds the trail.
    set_draw_scale(0.5f, 0.5f);
    set_draw_alpha(1.0f);
    set_draw_rotation(angle * 2.0f);
    draw_image(aredSparkImage, 180.0f, 120.0f, 0);
  } else {
    // Both coordinates follow the width: the layer sits where the texture
    // maps onto the wider screens.
    DrawFeedbackTexture(0.4f, 5.0f * scaleX, 1.3f, 320.0f * scaleX, 240.0f * scaleX, red, green, blue);
    set_draw_scale(1.0f, 1.0f);
    set_draw_alpha(1.0f);
    set_draw_rotation(angle * 2.0f);
    draw_image(aredSparkImage, 320.0f * scaleX, 240.0f * scaleX, 0);
  }
  tRender::EndTextureTarget();
  ResetDrawState();
  return 0;
}

int DrawGameFeedbackBackground(float scaleX, float /*scaleY*/, float /*scale*/, float /*angle*/, int red, int green,
                               int blue) {
  // Adds no new picture of its own, unlike the menu layer: it only turns and rescales what
  // feedbackTarget already holds.
  tRender::BeginTextureTarget(feedbackTarget, 1);
  if (scaleX == 1.0f) DrawFeedbackTexture(0.4f, 10.0f, 0.8f, 300.0f, 320.0f, red, green, blue);
  else DrawFeedbackTexture(0.5f, 10.0f, 1.1f, 320.0f * scaleX, 240.0f * scaleX, red, green, blue);
  tRender::EndTextureTarget();
  ResetDrawState();
  return 0;
}

int InitWarpEffect() {
  for (int i = 0; i < warpBlobPoolSize; ++i) {
    warpBlobAlive[i] = 1;
    // Negative distances stagger the start. At 20 a step, a glow from -500 first shows on its 26th
    // update, one from 0 on its first.
    warpBlobDistance[i] = rand_int_range(-500, 0);
    warpBlobAngle[i] = rand_int_range(0, 360);
    warpBlobRed[i] = rand_int_range(0, 255);
    warpBlobBlue[i] = rand_int_range(0, 255);
    warpBlobGreen[i] = rand_int_range(0, 255);
  }
  warpFrame = 0;
  return 0;
}

int UpdateWarpEffect(float scaleX, float scaleY) {
  for (int i = 0; i < kWarpGlows; ++i) {
    if (warpBlobAlive[i] == 0) continue;
    warpBlobDistance[i] += 20;
    const double d = warpBlobDistance[i];
    // Turns distance and angle into a point around the screen centre: distance 100 at angle 0 and
    // scale 1 gives 420, 240.
    warpBlobX[i] = static_cast<int>(d * cos_degrees(warpBlobAngle[i]) + 320.0 * scaleX);
    warpBlobY[i] = static_cast<int>(d * sin_degrees(warpBlobAngle[i]) + 240.0 * scaleY);
    // At scale 1 the limit of 400 is the distance from the centre to a corner of a 640 by 480
    // screen, so the glow's centre has left the view in any direction.
    if (static_cast<float>(warpBlobDistance[i]) > 400.0f * scaleX) {
      if (warpFrame < kWarpRestartFrames) {
        warpBlobDistance[i] = rand_int_range(-500, 0);
        warpBlobAngle[i] = rand_int_range(0, 360);
      } else {
        // Stays dead until InitWarpEffect runs again; this last frame is still drawn, since the
        // distance is above 0.
        warpBlobAlive[i] = 0;
      }
    }
    set_draw_color(warpBlobRed[i], warpBlobGreen[i], warpBlobBlue[i]);
    set_blend_mode(BLEND_LIGHT);
    set_draw_scale(2.0f, 2.0f);
    set_draw_alpha(0.5f);
    // A glow that restarted this frame keeps its place but waits unseen.
    if (warpBlobDistance[i] > 0) draw_image(blobImage, static_cast<float>(warpBlobX[i]),
                                            static_cast<float>(warpBlobY[i]), 0);
  }
  return 0;
}

int InitBlobBackground(float scaleX, float scaleY) {
  for (int i = 0; i < bounceBlobCapacity; ++i) {
    bounceBlobX[i] = static_cast<float>(rand_int_range(0, static_cast<int>(640.0f * scaleX)));
    bounceBlobY[i] = static_cast<float>(rand_int_range(0, static_cast<int>(480.0f * scaleY)));
    bounceBlobRed[i] = rand_int_range(0, 255);
    bounceBlobGreen[i] = rand_int_range(0, 255);
    bounceBlobBlue[i] = rand_int_range(0, 255);
    int vx = rand_int_range(-2, 2);
    int vy = rand_int_range(-2, 2);
    // A resting blob would never bounce.
    if (vx == 0) vx = 1;
    // After both checks each speed is -2, -1, 1 or 2, with 1 twice as likely as the others.
    if (vy == 0) vy = 1;
    bounceBlobVX[i] = static_cast<float>(vx);
    bounceBlobVY[i] = static_cast<float>(vy);
  }
  return 0;
}

int UpdateBlobBackground(float scaleX, float scaleY) {
  // Scale, blend and alpha are the same for all blobs and are set once; only the tint changes
  // inside the loop.
  set_draw_scale(2.0f * scaleX, 2.0f * scaleY);
  set_blend_mode(BLEND_LIGHT);
  set_draw_alpha(0.5f);
  for (int i = 0; i < bounceBlobCapacity; ++i) {
    set_draw_color(bounceBlobRed[i], bounceBlobGreen[i], bounceBlobBlue[i]);
    bounceBlobX[i] += bounceBlobVX[i] * scaleX;
    bounceBlobY[i] += bounceBlobVY[i] * scaleY;
    // The blob is turned but not pulled back to the edge. At scale 1 a blob at 639 with speed 2
    // reaches 641, flips to -2 and is back at 639 on the next call, so it does not flip twice.
    // This holds as long as the scale stays the same between calls.
    if (bounceBlobX[i] > 640.0f * scaleX || bounceBlobX[i] < 0.0f) bounceBlobVX[i] = -bounceBlobVX[i];
    if (bounceBlobY[i] > 480.0f * scaleY || bounceBlobY[i] < 0.0f) bounceBlobVY[i] = -bounceBlobVY[i];
    draw_image(blob3Image, bounceBlobX[i], bounceBlobY[i], 0);
  }
  ResetDrawState();
  return 0;
}

int InitAsteroidBelt(float scaleX, float scaleY) {
  float* xs[5] = {beltRockX1, beltRockX2, beltRockX3, beltRockX4, beltRockX5};
  float* ys[5] = {beltRockY1, beltRockY2, beltRockY3, beltRockY4, beltRockY5};
  // x bands from the nearer screen edge, far layer first.
  static constexpr float kBandLo[5] = {280, 225, 150, 100, 0};
  static constexpr float kBandHi[5] = {320, 300, 250, 200, 128};
  const int top = static_cast<int>(-48.0f * scaleY);
  const int bottom = static_cast<int>(480.0f * scaleY);
  for (int i = 0; i < beltRockCapacity; ++i) {
    // The layers are drawn at random from 4 down to 0, x before y; another order would give a
    // different belt from the same random sequence.
    for (int layer = 4; layer >= 0; --layer) {
      float x = static_cast<float>(RandomX(kBandLo[layer], kBandHi[layer], scaleX));
      // Mirrors the upper half of the slots: an x of 100 becomes 540 at scale 1. Far rocks thus
      // gather near the middle and near ones along both sides.
      if (i >= kBeltHalf) x = 640.0f * scaleX - x;
      xs[layer][i] = x;
      ys[layer][i] = static_cast<float>(rand_int_range(top, bottom));
    }
    // The slot's five rocks share one turn.
    beltRockSpin[i] = rand_int_range(0, 359);
  }
  return 0;
}

int UpdateAsteroidBelt(float /*scaleX*/, float scaleY) {
  // The order must match the tables in InitAsteroidBelt, or rocks would move with the speed and
  // size of another layer.
  float* xs[5] = {beltRockX1, beltRockX2, beltRockX3, beltRockX4, beltRockX5};
  float* ys[5] = {beltRockY1, beltRockY2, beltRockY3, beltRockY4, beltRockY5};
  // Speed and size grow together, which gives the belt its depth. The steps are not scaled: at
  // scale 1 a far rock needs 549 calls from -48 to pass 500, a near one 55.
  static constexpr float kFall[5] = {1, 2, 4, 8, 10};
  static constexpr float kScale[5] = {0.4f, 0.6f, 0.8f, 1.0f, 1.5f};
  ResetDrawState();
  for (int i = 0; i < beltRockCapacity; ++i) {
    beltRockSpin[i] += 1;
    for (int layer = 0; layer < 5; ++layer) {
      ys[layer][i] += kFall[layer];
      // Only y is reset, so a rock falls again in the same column and keeps to its side.
      if (ys[layer][i] > 500.0f * scaleY) ys[layer][i] = -48.0f;
    }
    set_draw_rotation(static_cast<float>(beltRockSpin[i]));
    set_draw_alpha(0.3f);
    set_blend_mode(BLEND_LIGHT);
    // Drawn from far to near, so the larger rocks of a slot come after its smaller ones. Rotation,
    // alpha and blend set above serve all five.
    for (int layer = 0; layer < 5; ++layer) {
      set_draw_scale(kScale[layer], kScale[layer]);
      draw_image(asteroid2Image, xs[layer][i], ys[layer][i], 0);
    }
  }
  ResetDrawState();
  return 0;
}
