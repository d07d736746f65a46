// The main menu, the game's front end, entered once the game screen is open.
#pragma once

#if __has_include("modes/main_menu.h")
#include "modes/main_menu.h"
#else
// Runs the menu on the open game screen until the player quits. Returns 0.
int RunMainMenu(float screenHeight, float screenWidth, float scaleX, float scaleY);
#endif
