// Pieces of the frame every kind function shares: the homing step, the hit
// tint, and the hand-over of the kind's boxes to the combat rules.
#pragma once

#include "enemies/enemy_kind_table.h"
#include "player/combat.h"
#include "player/messages.h"
#include "player/particles.h"
#include "player/power_ups.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/draw_helpers.h"
#include "startup/game_state.h"
#include "startup/pools.h"

// Heads for (tx, ty) and moves one step of enemySpeed x scaleX.
inline void HomeOn(int i, float tx, float ty, float scaleX) {
  enemyAngle[i] = AngleBetween(enemyX[i], enemyY[i], tx, ty);
  enemyStep[i] = enemySpeed[i] * scaleX;
  enemyX[i] += enemyStep[i] * static_cast<float>(cos_degrees(enemyAngle[i]));
  enemyY[i] += enemyStep[i] * static_cast<float>(sin_degrees(enemyAngle[i]));
}

inline void HomeOnShip(int i, float scaleX) { HomeOn(i, playerX, playerY, scaleX); }

struct Tint {
  int r, g, b;
};

// White, or the hit tint while the flash runs (0 or more).
inline Tint FlashTint(int i) {
  if (enemyHitFlash[i] >= 0) return {255, 125, pulseColour};
  return {255, 255, 255};
}

inline void DrawKindSprite(float sx, float sy, int image, float x, float y, float rotation, int blend, float alpha,
                           Tint t) {
  DrawSprite(sx, sy, image, x, y, rotation, blend, alpha, t.r, t.g, t.b);
}

inline int TestShots(int kind, int i, const Box& b, float scaleX, float scaleY) {
  const EnemyKindInfo& k = KindInfo(kind);
  return HitEnemyWithPlayerShots(k.burstScale, scaleX, scaleY, k.killPoints, hitSound, b.x, b.y, b.w, b.h, i);
}

inline int TestBody(const Box& b, float scaleX, float scaleY) { return HitPlayerWithBox(scaleX, scaleY, b.x, b.y, b.w, b.h); }

inline int Emitter() { return rand_int_range(0, 999); }
