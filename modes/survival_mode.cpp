// Not built yet: Survival mode returns at once.
#include "modes/survival_mode.h"

int PlaySurvivalMode(float, float) { return 0; }
