// The wave game behind Arcade, Extend and Bonus Waves: the entry function, the
// per-wave frame loop, the passage to the next wave and the warp-in.
#pragma once

int PlayWaveGame(float scaleX, float scaleY, int startWave);
int RunWaveLoop(float scaleX, float scaleY);
int StartNextWave(float scaleX, float scaleY);
int PlayWarpIn(float scaleX, float scaleY);
