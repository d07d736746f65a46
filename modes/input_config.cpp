// Not built yet: the key and joypad configuration screens return at once.
#include "modes/input_config.h"

int ConfigureKeys() { return 0; }
int ConfigureJoyFireButtons() { return 0; }
int RunJoystickSetupScreen(float, float) { return 0; }
