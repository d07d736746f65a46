// The heads-up displays of the three kinds of game and the hint line of the
// first ten waves.
#pragma once

int DrawArcadeHud(float scaleX, float scaleY);
int DrawAsteroidHud(float scale);
int DrawSurvivalHud(float scale);
int DrawWaveHint(float scaleX, float scaleY);
