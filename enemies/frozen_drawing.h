// Still poses of the wave (intro and life-loss frames) and the enemy-wide
// separation pass.
#pragma once

int DrawEnemiesFrozen(float scaleX, float scaleY);
int CollideAsteroidEnemies(float scaleX, float scaleY);
