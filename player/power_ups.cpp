// Power-up orbs: a glowing core ringed by six circling dots and two
// flickering sparks tinted by the orb's type.
#include "player/power_ups.h"

#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

namespace {
constexpr int kOrbLifetime = 499;  // an orb dies once its age passes this
}

int SpawnPowerUp(int x, int y, int dx, int dy, int type) {
  int j = ProbeFreeSlot(powerUpAlive, powerUpCapacity);
  if (j < 0) return 0;  // all orbs in play: this drop is lost
  powerUpAlive[j] = 1;
  powerUpX[j] = x;
  powerUpY[j] = y;
  powerUpVX[j] = dx;
  powerUpVY[j] = dy;
  powerUpType[j] = type;
  powerUpAge[j] = 0;
  for (int k = 0; k < powerUpOrbitDots; ++k) powerUpOrbitAngle[j][k] = 60.0f * static_cast<float>(k);
  return 0;
}

int UpdatePowerUps(float scaleX, float scaleY) {
  for (int p = 0; p < powerUpCapacity; ++p) {
    if (powerUpAlive[p] != 1) continue;
    powerUpAge[p] += 1;
    if (powerUpAge[p] > kOrbLifetime) powerUpAlive[p] = 0;  // still moved and drawn this frame

    powerUpX[p] = static_cast<int>(static_cast<float>(powerUpX[p]) + static_cast<float>(powerUpVX[p]) * scaleX);
    powerUpY[p] = static_cast<int>(static_cast<float>(powerUpY[p]) + static_cast<float>(powerUpVY[p]) * scaleY);
    if (static_cast<float>(powerUpX[p]) > 640.0f * scaleX || powerUpX[p] < 0) powerUpVX[p] = -powerUpVX[p];
    if (static_cast<float>(powerUpY[p]) > 480.0f * scaleY || powerUpY[p] < 0) powerUpVY[p] = -powerUpVY[p];

    int type = powerUpType[p];
    int sparkImage = (type >= 0 && type < 4) ? powerUpSparkImages[type] : 0;
    bool green = type == 3;
    for (int s = 0; s < 2; ++s) {
      float rotation = static_cast<float>(rand_int_range(0, 360));
      DrawSprite(0.5f * scaleX, 0.5f * scaleY, sparkImage, static_cast<float>(powerUpX[p]),
                 static_cast<float>(powerUpY[p]), rotation, 4, 1.0f, green ? 0 : 255, 255, green ? 0 : 255);
    }

    // The dots keep the scale and rotation the sparks left.
    for (int k = 0; k < powerUpOrbitDots; ++k) {
      powerUpOrbitAngle[p][k] += 4.0f;
      float a = powerUpOrbitAngle[p][k];
      powerUpOrbitX[p][k] = powerUpX[p] + 20.0f * scaleX * static_cast<float>(cos_degrees(a));
      powerUpOrbitY[p][k] = powerUpY[p] + 20.0f * scaleX * static_cast<float>(sin_degrees(a));
      set_draw_color(255, 255, 255);
      set_blend_mode(BLEND_LIGHT);
      draw_oval(powerUpOrbitX[p][k], powerUpOrbitY[p][k], 10.0f, 10.0f);
    }

    set_draw_alpha(0.8f);
    set_blend_mode(BLEND_LIGHT);
    set_draw_scale(1.0f, 1.0f);
    draw_image(blobImage, static_cast<float>(powerUpX[p]), static_cast<float>(powerUpY[p]));
  }
  ResetDrawState();
  return 0;
}
