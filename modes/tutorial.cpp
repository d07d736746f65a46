// Not built yet: every tutorial lesson returns at once.
#include "modes/tutorial.h"

int RunTutorialMoveStage(float, float) { return 0; }
int RunTutorialShootStage(float, float) { return 0; }
int RunTutorialRescueStage(float, float) { return 0; }
int RunTutorialPowerupStage(float, float) { return 0; }
int RunTutorialInvincibleStage(float, float) { return 0; }
int RunTutorialDodgeStage(float, float) { return 0; }
int RunTutorialGoodLuckStage(float, float) { return 0; }
