// Power-up orbs: drift, bounce off the edges, expire after 500 updates.
#pragma once

enum PowerUpType { PowerUpGold = 0, PowerUpThreeWay = 1, PowerUpExtraLife = 2, PowerUpInvincibility = 3 };

// x, y in screen pixels, dx, dy in logical pixels per frame; skipped when all
// 50 orbs are in play.
int SpawnPowerUp(int x, int y, int dx, int dy, int type);
int UpdatePowerUps(float scaleX, float scaleY);
