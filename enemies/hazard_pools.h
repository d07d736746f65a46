// The small hazards beside the wave enemies: launched shots, drift and aimed
// spawnlings, medium and small asteroids.
#pragma once

// Per-frame updates, spawning, scattering and still drawing for the small hazard pools. The
// updates move, draw and collide, and recount their pools, while the frozen draws only show stored
// positions. Spawning into a full spawnling pool does nothing, and the scale arguments fit the 640
// by 480 layout to the screen.
int UpdateLaunchedShots(float scaleX, float scaleY);
int UpdateDriftSpawnlings(float scaleX, float scaleY);
int UpdateAimedSpawnlings(float scaleX, float scaleY);
int UpdateMediumAsteroids(float scaleX, float scaleY);
int UpdateSmallAsteroids(float scaleX, float scaleY);

int ZapLaunchedShot(float scaleX, float scaleY, int slot);
int SpawnDriftSpawnling(int x, int y);
int SpawnAimedSpawnling(int x, int y);

int ScatterDriftSpawnlings(float scaleX, float scaleY);
int ScatterAimedSpawnlings(float scaleX, float scaleY);
int ScatterMediumAsteroids(float scaleX, float scaleY);
int ScatterSmallAsteroids(float scaleX, float scaleY);

int DrawLaunchedShotsFrozen(float scaleX, float scaleY);
int DrawDriftSpawnlingsFrozen(float scaleX, float scaleY);
int DrawAimedSpawnlingsFrozen(float scaleX, float scaleY);
int DrawMediumAsteroidsFrozen(float scaleX, float scaleY);
int DrawSmallAsteroidsFrozen(float scaleX, float scaleY);
