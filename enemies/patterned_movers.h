// The kinds with their own movement patterns, and the two bosses.
#pragma once

int UpdateCrawler(float scaleX, float scaleY, int i);
int UpdateSpikyBall(float scaleX, float scaleY, int i);
int UpdateSpreader(float scaleX, float scaleY, int i);
int UpdateCircler(float scaleX, float scaleY, int i);
int UpdateStrafer(float scaleX, float scaleY, int i);
int UpdateAsteroid(float scaleX, float scaleY, int i);
int UpdateTwinBoss(float scaleX, float scaleY, int i);
int UpdateBigBoss(float scaleX, float scaleY, int i);
