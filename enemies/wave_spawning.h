// Placing a wave's enemies, and re-placing them after the ship is lost.
#pragma once

int SpawnWave(float scaleX, float scaleY);
int ScatterEnemies(float scaleX, float scaleY);
