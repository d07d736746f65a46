// Placing a wave's enemies, and re-placing them after the ship is lost.
#pragma once

int SpawnWave(float scaleX, float scaleY);
int ScatterEnemies(float scaleX, float scaleY);
// Puts slot i's hit flash and every per-kind fire timer back to its start
// (the Circler and Strafer timers to a random phase, drawn in that order).
void ResetEnemyTimers(int i);
