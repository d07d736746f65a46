// The name-entry screens after a game: when the score beats slot 9 of its
// table the player types a name (at most 10 characters), the entry is merged
// into the table, saved and sent to the online score service.
#pragma once

int EnterArcadeHighScore(int score, float scaleX, float scaleY);
int EnterAsteroidHighScore(int score, float scaleX, float scaleY);
// Enters survivalKills.
int EnterSurvivalHighScore(float scaleX, float scaleY);
