// The tutorial's seven lessons, run in this order by the main menu.
#pragma once

int RunTutorialMoveStage(float scaleX, float scaleY);
int RunTutorialShootStage(float scaleX, float scaleY);
int RunTutorialRescueStage(float scaleX, float scaleY);
int RunTutorialPowerupStage(float scaleX, float scaleY);
int RunTutorialInvincibleStage(float scaleX, float scaleY);
int RunTutorialDodgeStage(float scaleX, float scaleY);
int RunTutorialGoodLuckStage(float scaleX, float scaleY);
