// The video-setup dialog in the 320 x 220 setup window, and the game screen.
#pragma once

// Runs the dialog with the given first choice until Quit, or until the game
// screen opened by Start has been left. Returns 0.
int RunVideoSetupDialog(float scaleX, float scaleY, float width, int height, int depth);
// Opens the game screen titled "VA_01" and runs the main menu on it. Returns 1.
int OpenGameScreen(int height, int width, int depth, float scaleX, float scaleY);
