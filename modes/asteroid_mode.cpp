// Not built yet: Asteroid mode returns at once.
#include "modes/asteroid_mode.h"

int PlayAsteroidMode(float, float) { return 0; }
