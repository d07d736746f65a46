// The level design: the parameters of every wave, checkpoints and game end.
#pragma once

int SetUpWave(float scaleX, float scaleY);
int SetUpBonusWave();
// reason 1: no lives left; 3: game complete.
int EndGame(float scaleX, float scaleY, int reason);
