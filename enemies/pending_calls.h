// TEMPORARY: declarations of the player-side functions the enemy code calls
// (combat rules, particles, power-ups, messages) until their own headers land.
// Remove at integration and include the real headers instead.
#pragma once

#include "platform/platform.h"

int HitPlayerWithBox(float scaleX, float scaleY, float x, float y, float w, float h);
int HitEnemyWithPlayerShots(float burstScale, float scaleX, float scaleY, int points, int hitSound,
                            float boxX, float boxY, float boxW, float boxH, int i);
int HitRescuablesWithEnemy(float scaleX, float scaleY, float x, float y, float w, float h, int i);
int DropPowerUpForKind(float scaleX, float scaleY, int i);
int SpawnLaunchedShot(int x, int y);
int SpawnEnemyAtEdge(float scaleX, float scaleY, int kind);
int SpawnMediumAsteroid(float x, float y);
int SpawnSmallAsteroid(float x, float y);

int SpawnBurst(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
               int emitter);
int SpawnSparks(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
                int emitter, int count, float speed);
int SpawnStars(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
               int emitter, int count, float speed);

int SpawnPowerUp(int x, int y, int dx, int dy, int type);

int AddMessageAt(const Text& text, int x, int y);
int AddMessageAtPlayer(const Text& text);
