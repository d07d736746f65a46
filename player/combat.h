// The shared combat rules: what hurts the ship, what the player's shots do to
// an enemy (damage, knock-back, kill scoring and feedback, drops), what eating
// enemies do to the rescuables, and the small spawners several systems share.
// Every function returns 0.
#pragma once

// Tests a hurting box (screen pixels) against the ship; a hit sets playerDied
// unless the ship is invincible.
int HitPlayerWithBox(float scaleX, float scaleY, float x, float y, float w, float h);

// Tests every live player shot against the enemy's box and applies hits and
// kills to enemy slot `enemy`. `points` is the kind's kill score before the
// multiplier and difficulty; `hitSound` plays on a hit that does not kill.
int HitEnemyWithPlayerShots(float burstScale, float scaleX, float scaleY, int points, int hitSound,
                            float boxX, float boxY, float boxW, float boxH, int enemy);

// Tests the live rescuables against an enemy's box: Invincibles kill them,
// Hunters turn them into launched shots (from wave frame 200 on).
int HitRescuablesWithEnemy(float scaleX, float scaleY, float x, float y, float w, float h, int enemy);

// The power-up drop of a killed enemy, by its kind.
int DropPowerUpForKind(float scaleX, float scaleY, int enemy);

// A launched shot at (x, y); skipped when the pool is full.
int SpawnLaunchedShot(int x, int y);

// A wave enemy of `kind` entering just outside a random screen edge; skipped
// when the wave's enemy slots are all in use.
int SpawnEnemyAtEdge(float scaleX, float scaleY, int kind);

// An asteroid near (x, y) (screen pixels); skipped when its pool is full.
int SpawnMediumAsteroid(float x, float y);
int SpawnSmallAsteroid(float x, float y);
