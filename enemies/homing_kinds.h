// The kinds that steer toward the ship (or, for the Hunter, a rescuable).
#pragma once

// Declares the steering kinds' update functions, which share one signature with the patterned
// movers: the two screen scales and i, the index of one enemy. No enemy data is passed in, so i is
// the only link between a call and its enemy.
int UpdateGrunt(float scaleX, float scaleY, int i);
int UpdateHunter(float scaleX, float scaleY, int i);
int UpdateHeavyGunner(float scaleX, float scaleY, int i);
int UpdateInvincible(float scaleX, float scaleY, int i);
int UpdateGunner(float scaleX, float scaleY, int i);
int UpdateFourWay(float scaleX, float scaleY, int i);
int UpdateSpinner(float scaleX, float scaleY, int i);
int UpdateLauncher(float scaleX, float scaleY, int i);
int UpdateThreeWay(float scaleX, float scaleY, int i);
int UpdateDriftGenerator(float scaleX, float scaleY, int i);
int UpdateAimedGenerator(float scaleX, float scaleY, int i);
int UpdateElectrode(float scaleX, float scaleY, int i);
int UpdateRingGunner(float scaleX, float scaleY, int i);
int UpdateTripleRing(float scaleX, float scaleY, int i);
int UpdateWobbler(float scaleX, float scaleY, int i);
