// The per-frame pass over every enemy slot of the wave.
#pragma once

int UpdateEnemies(float scaleX, float scaleY);
// Removes an enemy without score (the Invincible at the end of a wave).
int ZapEnemy(int i, int sparkScale, float scaleX, float scaleY);
// Draws a line and returns its length, truncated. Note the order: both x first.
int DrawLineAndMeasure(float x1, float x2, float y1, float y2);
