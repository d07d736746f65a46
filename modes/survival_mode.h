// Survival mode: one life against a countdown clock. Groups of enemies come
// in from the edges on a schedule that tightens with the kill count; kills
// raise the multiplier (each step speeds up the common kinds) and buy time.
#pragma once

// Set-up, the frame loop, then name entry for the Survival table.
int PlaySurvivalMode(float scaleX, float scaleY);
// The frame loop, until gameOver is 1.
int RunSurvivalLoop(float scaleX, float scaleY);
// The group spawner, once per frame: acts only when waveFrames reaches
// nextSpawnFrame.
int SpawnSurvivalGroup(float scaleX, float scaleY);
// Adds 0.1 to the spawn speed of Grunts, Hunters, SpikyBalls and Wobblers.
int SpeedUpEnemies();
// One frame of the countdown (a displayed second lasts 61 frames).
int TickSurvivalCountdown();
