// Not built yet: the pause menu returns at once and the game resumes.
#include "modes/pause_menu.h"

int RunPauseMenu(float, float) { return 0; }
