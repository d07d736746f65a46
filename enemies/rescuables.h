// The wandering figures the player collects and some enemies hunt.
#pragma once

int SpawnRescuables(float scaleX, float scaleY);
int UpdateRescuables(float scaleX, float scaleY);
int DrawRescuablesFrozen(float scaleX, float scaleY);
