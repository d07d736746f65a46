// Enemy bullets: one row of bullets per enemy slot; a row outlives its enemy.
#pragma once

int FireEnemyBullets(float scaleX, float scaleY, int i);
int UpdateEnemyBullets(float scaleX, float scaleY, int i);
int PopEnemyBullets(int i, float scaleX, float scaleY);

// Takes a free bullet of row i and marks it alive; -1 when the row is full.
int TakeEnemyBulletSlot(int i);
// Rebuilds the per-row bookkeeping that lets the bullet pass skip empty rows
// from the alive flags themselves. Only needed after code other than the
// bullet functions sets alive flags to 1 (freeing bullets elsewhere is fine).
void RecountEnemyBulletRows();
// Upper bound on the live bullets of row i (exact after each bullet pass).
int EnemyBulletRowLiveCount(int i);
