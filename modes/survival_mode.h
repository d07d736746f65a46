// Survival mode: set-up, its frame loop, then name entry.
#pragma once

int PlaySurvivalMode(float scaleX, float scaleY);
