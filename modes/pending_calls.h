// TEMPORARY: declarations of the functions the wave game calls whose own
// headers have not landed yet. Remove at integration and include the real
// headers instead:
//   modes/pause_menu.h     RunPauseMenu
//   modes/end_screens.h    RunGameOverScreen, RunGameCompleteScreen
//   modes/score_tables.h   EnterArcadeHighScore
#pragma once

int RunPauseMenu(float scaleX, float scaleY);

int RunGameOverScreen(float scaleX, float scaleY);
int RunGameCompleteScreen(float scaleX, float scaleY);

int EnterArcadeHighScore(int score, float scaleX, float scaleY);
