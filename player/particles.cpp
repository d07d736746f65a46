// Ring bursts and sparks/stars. Two pools of 1000 emitters with 100 particle
// places each; an emitter is busy from its spawn until its first particle
// dies, and a busy emitter ignores new effects.
#include "player/particles.h"

#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {

// At steps of 14.4 degrees, 25 particles already close the circle; the 26th lands at 359, right
// beside the first at 0.
constexpr int kBurstParticles = 26;

// Shared by SpawnSparks (type 1) and SpawnStars (type 2). The return value is 0 whether or not the
// effect was made, so a caller cannot tell a bad or busy emitter from a success.
int SpawnSparkEffect(float x, float y, int red, int green, int blue, int emitter, int count, float speed,
                     int type) {
  if (emitter < 0 || emitter >= sparkEmitterCapacity) return 0;
  if (sparkEmitterBusy[emitter] != 0) return 0;
  for (int k = 0; k <= count; ++k) {
    int p = ProbeFreeSlot(sparkAlive[emitter], sparkParticleCapacity);
    if (p < 0) break;  // the row is full: the rest of the effect is not made
    // Set only once a place is found. A dying particle is what clears the flag during updates, so
    // a negative count, which makes no particle, must leave the emitter free.
    sparkEmitterBusy[emitter] = 1;
    sparkEmitterType[emitter] = type;
    sparkAlive[emitter][p] = 1;
    sparkX[emitter][p] = x;
    sparkY[emitter][p] = y;
    sparkRed[emitter][p] = red;
    sparkGreen[emitter][p] = green;
    sparkBlue[emitter][p] = blue;
    sparkRotation[emitter][p] = static_cast<float>(rand_int_range(0, 360));
    // Alpha loses 0.01 an update, so a star lasts about 50 updates. A type 1 spark also shrinks
    // from 2.0 by 0.05 and is gone after about 40, before its alpha runs out.
    sparkAlpha[emitter][p] = 0.5f;
    sparkAccel[emitter][p] = 0.3f;
    float vx = static_cast<float>(rand_real_range(-speed, speed));
    float vy = static_cast<float>(rand_real_range(-speed, speed));
    sparkVX[emitter][p] = vx;
    sparkVY[emitter][p] = vy;
    sparkSize[emitter][p] = type == 1 ? 2.0f : 1.0f;
  }
  return 0;
}

// Positions are not stepped but rebuilt from centre, angle and radius. The radius grows by a
// growing amount: at scaleX 1 the expansion goes 1.33, 1.66, 1.99 and the radius 1.33, 2.99, 4.98.
void UpdateBurstParticle(float scaleX, float scaleY, int e, int p) {
  burstExpansion[e][p] += 0.33f * scaleX;
  burstRadius[e][p] += burstExpansion[e][p];
  float angle = static_cast<float>(burstAngle[e][p]);
  burstX[e][p] = burstCentreX[e] + burstRadius[e][p] * static_cast<float>(cos_degrees(angle));
  burstY[e][p] = burstCentreY[e] + burstRadius[e][p] * static_cast<float>(sin_degrees(angle)) + 5.0f;
  burstAge[e][p] += 1;
  DrawSprite(burstScale[e][p] * scaleX, burstScale[e][p] * scaleY, blobImage, burstX[e][p], burstY[e][p], 0.0f,
             4, 1.0f, burstRed[e][p], burstGreen[e][p], burstBlue[e][p]);
  // Age starts at 50, so this takes 130 updates. At scale 1 the radius passes 800, the field's
  // diagonal, after 67, so a burst that starts on the field normally ends at the edge test below.
  if (burstAge[e][p] >= 180) {
    burstAlive[e][p] = 0;
    burstEmitterBusy[e] = 0;
  }
  float x = burstX[e][p], y = burstY[e][p];
  if (x > 640.0f * scaleX || x < 0.0f || y > 480.0f * scaleY || y < 0.0f) {
    if (shrapnelLevel == 2) {
      int emitter = rand_int_range(0, 999);
      SpawnSparks(scaleX, scaleY, x, y, 1.0f, 150, 100, 255, emitter, 10, 5.0f * scaleX);
    }
    burstAlive[e][p] = 0;
    burstEmitterBusy[e] = 0;
  }
}

void UpdateSparkParticle(float scaleX, float scaleY, int e, int p) {
  sparkX[e][p] += sparkVX[e][p];
  sparkY[e][p] += sparkVY[e][p];
  // sparkAccel serves both axes in turn, so the order of these steps matters. The value the
  // vertical step leaves (0.05 falling, 0.1 rising) is added to the horizontal speed in the next
  // update, then 0.05 is taken off again: a falling spark keeps its horizontal speed, a rising one
  // gains 0.05. The first update starts from 0.3 and so adds 0.25.
  sparkVX[e][p] += sparkAccel[e][p];
  if (sparkVX[e][p] > 0.0f || sparkVX[e][p] < 0.0f) sparkAccel[e][p] = -0.05f;
  sparkVX[e][p] += sparkAccel[e][p];
  if (sparkVY[e][p] > 0.0f) sparkAccel[e][p] = 0.05f;
  if (sparkVY[e][p] < 0.0f) sparkAccel[e][p] = 0.1f;
  sparkVY[e][p] += sparkAccel[e][p];
  // The bottom edge is tested against the horizontal scale, as the effect
  // always has; it only matters for where sparks bounce at other screen sizes.
  if (sparkX[e][p] > 640.0f * scaleX) {
    sparkX[e][p] = 639.0f * scaleX;
    sparkVX[e][p] = -sparkVX[e][p];
  }
  if (sparkX[e][p] < 0.0f) {
    sparkX[e][p] = 1.0f;
    sparkVX[e][p] = -sparkVX[e][p];
  }
  if (sparkY[e][p] > 480.0f * scaleX) {
    sparkY[e][p] = 479.0f * scaleY;
    sparkVY[e][p] = -sparkVY[e][p];
  }
  if (sparkY[e][p] < 0.0f) {
    sparkY[e][p] = 1.0f;
    sparkVY[e][p] = -sparkVY[e][p];
  }
  ResetDrawState();
  sparkAlpha[e][p] -= 0.01f;
  set_draw_rotation(sparkRotation[e][p]);
  set_blend_mode(BLEND_LIGHT);
  set_line_width(scaleX == 1.0f ? 1.0f : 2.0f);
  set_draw_color(sparkRed[e][p], sparkGreen[e][p], sparkBlue[e][p]);
  set_draw_alpha(sparkAlpha[e][p]);
  if (sparkEmitterType[e] == 1) {
    // Only the first scale factor shrinks, so a type 1 spark narrows while its other dimension
    // stays fixed.
    sparkSize[e][p] -= 0.05f;
    set_draw_scale(sparkSize[e][p], scaleX == 1.0f ? 0.5f : 1.0f);
    draw_image(shrapImage, sparkX[e][p], sparkY[e][p]);
  } else {
    set_draw_scale(1.0f, 1.0f);
    draw_image(starImage, sparkX[e][p], sparkY[e][p]);
  }
  if (sparkAlpha[e][p] <= 0.0f || sparkSize[e][p] <= 0.0f) {
    sparkAlive[e][p] = 0;
    sparkEmitterBusy[e] = 0;
  }
}

}  // namespace

int SpawnBurst(float scaleX, float /*scaleY*/, float x, float y, float scale, int red, int green, int blue,
               int emitter) {
  if (emitter < 0 || emitter >= burstEmitterCapacity) return 0;
  if (burstEmitterBusy[emitter] != 0) return 0;
  // The step is held in single precision (14.3999996) but multiplied in
  // double, so 5 steps give 71 and 25 give 359.
  const double angleStep = static_cast<double>(14.4f);
  for (int k = 0; k < kBurstParticles; ++k) {
    int p = ProbeFreeSlot(burstAlive[emitter], burstParticleCapacity);
    if (p < 0) break;
    // The centre is kept per emitter, cut to whole pixels, and each later position of the ring is
    // computed from it.
    burstCentreX[emitter] = static_cast<int>(x);
    burstCentreY[emitter] = static_cast<int>(y);
    burstEmitterBusy[emitter] = 1;
    burstAlive[emitter][p] = 1;
    burstX[emitter][p] = x;
    burstY[emitter][p] = y;
    burstRed[emitter][p] = red;
    burstGreen[emitter][p] = green;
    burstBlue[emitter][p] = blue;
    burstAngle[emitter][p] = static_cast<int>(static_cast<double>(k) * angleStep);
    burstRadius[emitter][p] = 0.0f;
    burstAge[emitter][p] = 50;
    burstScale[emitter][p] = scale;
    burstExpansion[emitter][p] = 1.0f * scaleX;
  }
  return 0;
}

int SpawnSparks(float, float, float x, float y, float, int red, int green, int blue, int emitter, int count,
                float speed) {
  return SpawnSparkEffect(x, y, red, green, blue, emitter, count, speed, 1);
}

int SpawnStars(float, float, float x, float y, float, int red, int green, int blue, int emitter, int count,
               float speed) {
  return SpawnSparkEffect(x, y, red, green, blue, emitter, count, speed, 2);
}

// One pair of loops indexes both pools by the burst sizes, so the spark arrays must keep the same
// dimensions. Sparks that a burst throws into an emitter further on in the loop are moved and
// drawn in the same call.
int UpdateParticles(float scaleX, float scaleY) {
  for (int e = 0; e < burstEmitterCapacity; ++e) {
    for (int p = 0; p < burstParticleCapacity; ++p) {
      if (burstAlive[e][p] == 1) UpdateBurstParticle(scaleX, scaleY, e, p);
      if (sparkAlive[e][p] == 1) UpdateSparkParticle(scaleX, scaleY, e, p);
    }
  }
  ResetDrawState();
  return 0;
}
