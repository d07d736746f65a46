// The pause menu of the play loops; gameOver = 1 on return ends the game.
#pragma once

int RunPauseMenu(float scaleX, float scaleY);
