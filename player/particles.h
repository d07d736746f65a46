// Ring bursts and sparks/stars: the explosion effects of the game. The caller
// picks the emitter (rand_int_range(0, 999)); a busy emitter skips the effect.
#pragma once

int SpawnBurst(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
               int emitter);
// count + 1 particles; the scale argument has no effect (fixed sizes).
int SpawnSparks(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
                int emitter, int count, float speed);
int SpawnStars(float scaleX, float scaleY, float x, float y, float scale, int red, int green, int blue,
               int emitter, int count, float speed);
// Moves, draws and retires every live particle of both pools.
int UpdateParticles(float scaleX, float scaleY);
