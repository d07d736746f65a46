// TEMPORARY: declarations of the functions the wave game calls whose own
// headers have not landed yet. Remove at integration and include the real
// headers instead:
//   player/life_loss.h     LoseLife, LoseLivesBySuicide, ClearAllEntities
//   modes/backgrounds.h    DrawBackground, DrawGameFeedbackBackground, InitWarpEffect,
//                          UpdateWarpEffect, InitAsteroidBelt, UpdateAsteroidBelt
//   modes/pause_menu.h     RunPauseMenu
//   modes/end_screens.h    RunGameOverScreen, RunGameCompleteScreen
//   modes/score_tables.h   EnterArcadeHighScore
#pragma once

int LoseLife(float scaleX, float scaleY, float backdropZoom, float backdropTurn);
int LoseLivesBySuicide(float scaleX, float scaleY, float backdropZoom, float backdropTurn);
int ClearAllEntities();

int DrawBackground(float scaleX, float scaleY, float scale, float rotation, int red, int green, int blue, float x,
                   float y);
int DrawGameFeedbackBackground(float scaleX, float scaleY, float scale, float angle, int red, int green, int blue);
int InitWarpEffect();
int UpdateWarpEffect(float scaleX, float scaleY);
int InitAsteroidBelt(float scaleX, float scaleY);
int UpdateAsteroidBelt(float scaleX, float scaleY);

int RunPauseMenu(float scaleX, float scaleY);

int RunGameOverScreen(float scaleX, float scaleY);
int RunGameCompleteScreen(float scaleX, float scaleY);

int EnterArcadeHighScore(int score, float scaleX, float scaleY);
