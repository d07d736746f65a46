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

constexpr int kBurstParticles = 26;

// Live particles per emitter row, so the update skips empty rows. Only the
// spawns here make particles; the clearing code frees them by their flags
// alone, so a count may run high until its row is next scanned and recounted,
// which only costs a scan.
int burstRowLive[burstEmitterCapacity];
int sparkRowLive[sparkEmitterCapacity];

// cos and sin of the whole-degree burst directions, computed once by the
// same functions the update would call.
struct DegreeTable {
  float cosine[361], sine[361];
  DegreeTable() {
    for (int a = 0; a <= 360; ++a) {
      cosine[a] = static_cast<float>(cos_degrees(a));
      sine[a] = static_cast<float>(sin_degrees(a));
    }
  }
};
const DegreeTable& Degrees() {
  static const DegreeTable table;
  return table;
}

// The update moves every particle in the pools' order, then draws them in
// three passes (bursts, sparks, stars), one picture each, so the renderer
// can batch them. All three are drawn with additive light, whose result does
// not depend on the order, so the picture is the same as drawing each
// particle as it moves.
struct BurstDraw {
  float x, y, scale;
  int r, g, b;
};
struct SparkDraw {
  float x, y, rotation, alpha, size;
  int r, g, b;
};
constexpr int kParticleSlots = burstEmitterCapacity * burstParticleCapacity;
BurstDraw burstDraws[kParticleSlots];
SparkDraw sparkDraws[kParticleSlots];
SparkDraw starDraws[kParticleSlots];
int burstDrawCount = 0, sparkDrawCount = 0, starDrawCount = 0;

int SpawnSparkEffect(float x, float y, int red, int green, int blue, int emitter, int count, float speed,
                     int type) {
  if (emitter < 0 || emitter >= sparkEmitterCapacity) return 0;
  if (sparkEmitterBusy[emitter] != 0) return 0;
  for (int k = 0; k <= count; ++k) {
    int p = ProbeFreeSlot(sparkAlive[emitter], sparkParticleCapacity);
    if (p < 0) break;  // the row is full: the rest of the effect is not made
    sparkEmitterBusy[emitter] = 1;
    sparkEmitterType[emitter] = type;
    sparkAlive[emitter][p] = 1;
    sparkRowLive[emitter] += 1;
    sparkX[emitter][p] = x;
    sparkY[emitter][p] = y;
    sparkRed[emitter][p] = red;
    sparkGreen[emitter][p] = green;
    sparkBlue[emitter][p] = blue;
    sparkRotation[emitter][p] = static_cast<float>(rand_int_range(0, 360));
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

void UpdateBurstParticle(float scaleX, float scaleY, int e, int p) {
  burstExpansion[e][p] += 0.33f * scaleX;
  burstRadius[e][p] += burstExpansion[e][p];
  int angle = burstAngle[e][p];
  float c, sn;
  if (angle >= 0 && angle <= 360) {
    c = Degrees().cosine[angle];
    sn = Degrees().sine[angle];
  } else {
    c = static_cast<float>(cos_degrees(angle));
    sn = static_cast<float>(sin_degrees(angle));
  }
  burstX[e][p] = burstCentreX[e] + burstRadius[e][p] * c;
  burstY[e][p] = burstCentreY[e] + burstRadius[e][p] * sn + 5.0f;
  burstAge[e][p] += 1;
  if (burstDrawCount < kParticleSlots) {
    burstDraws[burstDrawCount++] = {burstX[e][p], burstY[e][p], burstScale[e][p], burstRed[e][p], burstGreen[e][p],
                                    burstBlue[e][p]};
  }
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
  sparkAlpha[e][p] -= 0.01f;
  bool spark = sparkEmitterType[e] == 1;
  if (spark) sparkSize[e][p] -= 0.05f;
  SparkDraw d{sparkX[e][p], sparkY[e][p], sparkRotation[e][p], sparkAlpha[e][p], sparkSize[e][p],
              sparkRed[e][p], sparkGreen[e][p], sparkBlue[e][p]};
  if (spark) {
    if (sparkDrawCount < kParticleSlots) sparkDraws[sparkDrawCount++] = d;
  } else if (starDrawCount < kParticleSlots) {
    starDraws[starDrawCount++] = d;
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
    burstCentreX[emitter] = static_cast<int>(x);
    burstCentreY[emitter] = static_cast<int>(y);
    burstEmitterBusy[emitter] = 1;
    burstAlive[emitter][p] = 1;
    burstRowLive[emitter] += 1;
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

int UpdateParticles(float scaleX, float scaleY) {
  static_assert(burstEmitterCapacity == sparkEmitterCapacity && burstParticleCapacity == sparkParticleCapacity,
                "the update walks both pools together");
  burstDrawCount = sparkDrawCount = starDrawCount = 0;
  for (int e = 0; e < burstEmitterCapacity; ++e) {
    if (burstRowLive[e] <= 0 && sparkRowLive[e] <= 0) continue;
    for (int p = 0; p < burstParticleCapacity; ++p) {
      if (burstAlive[e][p] == 1) UpdateBurstParticle(scaleX, scaleY, e, p);
      if (sparkAlive[e][p] == 1) UpdateSparkParticle(scaleX, scaleY, e, p);
    }
    // Recount the row: it may have lost particles here or to a clearing.
    int bursts = 0, sparks = 0;
    for (int p = 0; p < burstParticleCapacity; ++p) {
      bursts += burstAlive[e][p] == 1;
      sparks += sparkAlive[e][p] == 1;
    }
    burstRowLive[e] = bursts;
    sparkRowLive[e] = sparks;
  }

  for (int i = 0; i < burstDrawCount; ++i) {
    const BurstDraw& d = burstDraws[i];
    DrawSprite(d.scale * scaleX, d.scale * scaleY, blobImage, d.x, d.y, 0.0f, 4, 1.0f, d.r, d.g, d.b);
  }
  if (sparkDrawCount + starDrawCount > 0) {
    // Left in force after the update, for the lines drawn later (the cursor).
    set_line_width(scaleX == 1.0f ? 1.0f : 2.0f);
    set_blend_mode(BLEND_LIGHT);
  }
  const float sparkHeight = scaleX == 1.0f ? 0.5f : 1.0f;
  for (int i = 0; i < sparkDrawCount; ++i) {
    const SparkDraw& d = sparkDraws[i];
    set_draw_rotation(d.rotation);
    set_draw_color(d.r, d.g, d.b);
    set_draw_alpha(d.alpha);
    set_draw_scale(d.size, sparkHeight);
    draw_image(shrapImage, d.x, d.y);
  }
  if (starDrawCount > 0) set_draw_scale(1.0f, 1.0f);
  for (int i = 0; i < starDrawCount; ++i) {
    const SparkDraw& d = starDraws[i];
    set_draw_rotation(d.rotation);
    set_draw_color(d.r, d.g, d.b);
    set_draw_alpha(d.alpha);
    draw_image(starImage, d.x, d.y);
  }
  ResetDrawState();
  return 0;
}
