/*
 * Places the rescuable figures, walks each one from target to target, and draws them. The spawn
 * must run after the wave has set rescuableCount, since that count decides how many slots are
 * filled. The update also drives the shared pulse that FlashTint reads for enemy hit tints, so it
 * matters even in a wave with no figures.
 */
#include "enemies/rescuables.h"

#include "enemies/kind_frame.h"

namespace {

// Clamps to the pool, so no loop here can index outside the arrays.
int ActiveRescuables() {
  if (rescuableCount < 0) return 0;
  return rescuableCount < kRescuablePoolSize ? rescuableCount : kRescuablePoolSize;
}

int Heading(int i) {
  return static_cast<int>(AngleBetween(rescuableX[i], rescuableY[i], static_cast<float>(rescuableTargetX[i]),
                                       static_cast<float>(rescuableTargetY[i])));
}

void DrawFigure(float sx, float sy, int i) {
  DrawSprite(0.5f * sx, 0.5f * sy, rescuableImage, rescuableX[i], rescuableY[i],
             static_cast<float>(rescuableHeading[i] - 90), 3, 1.0f, 255, 255, 255);
}

void NewTarget(int i, float sx, float sy) {
  rescuableTargetX[i] = rand_int_range(20, static_cast<int>(620 * sx));
  rescuableTargetY[i] = rand_int_range(20, static_cast<int>(460 * sy));
}

}  // namespace

int SpawnRescuables(float sx, float sy) {
  const int count = ActiveRescuables();
  for (int i = 0; i < count; ++i) {
    rescuableAlive[i] = 1;
    // Whole-number start and target, so that half-pixel steps land on the target exactly.
    rescuableX[i] = static_cast<float>(rand_int_range(20, static_cast<int>(620 * sx)));
    rescuableY[i] = static_cast<float>(rand_int_range(20, static_cast<int>(460 * sy)));
    // The target has to exist before Heading can read it.
    NewTarget(i, sx, sy);
    rescuableHeading[i] = Heading(i);
    AddMessageAt("Help!", static_cast<int>(rescuableX[i] - 10 * sx), static_cast<int>(rescuableY[i]));
  }
  return 0;
}

int UpdateRescuables(float sx, float sy) {
  pulseColour += pulseColourStep;
  // At 250 the step turns to -2 and the next value is 248, below the limit, so it is not negated
  // twice.
  if (pulseColour >= 250) {
    pulseColourStep = -pulseColourStep;
  } else if (pulseColour < 2) {
    pulseColourStep = 2;
  }
  pulseScale += pulseScaleStep;
  if (pulseScale > 0.05f) {
    if (pulseScale >= 0.3f) pulseScaleStep = -0.01f;
  } else {
    pulseScaleStep = 0.01f;
  }
  const int count = ActiveRescuables();
  for (int i = 0; i < count; ++i) {
    if (rescuableAlive[i] != 1) continue;
    rescuableHeading[i] = Heading(i);
    const float tx = static_cast<float>(rescuableTargetX[i]);
    const float ty = static_cast<float>(rescuableTargetY[i]);
    // Each axis closes in on its own: from (100,100) to (110,104) a figure goes diagonally for 8
    // frames, then straight for 12.
    if (rescuableX[i] < tx) rescuableX[i] += 0.5f;
    if (rescuableX[i] > tx) rescuableX[i] -= 0.5f;
    if (rescuableY[i] < ty) rescuableY[i] += 0.5f;
    if (rescuableY[i] > ty) rescuableY[i] -= 0.5f;
    if (rescuableX[i] == tx && rescuableY[i] == ty) NewTarget(i, sx, sy);
    // The halo goes under the figure and is a little larger: 0.65 against 0.5 at scale 1 and a
    // pulse of 0.3.
    DrawSprite((sx + pulseScale) / 2, (sy + pulseScale) / 2, rescuable2Image, rescuableX[i], rescuableY[i],
               static_cast<float>(rescuableHeading[i] - 90), 3, 0.5f, 255, 125, pulseColour);
    DrawFigure(sx, sy, i);
  }
  ResetDrawState();
  return 0;
}

// Leaves positions, targets and the pulse untouched, so movement can resume where it stopped.
int DrawRescuablesFrozen(float sx, float sy) {
  const int count = ActiveRescuables();
  for (int i = 0; i < count; ++i) {
    if (rescuableAlive[i] == 1) DrawFigure(sx, sy, i);
  }
  ResetDrawState();
  return 0;
}
