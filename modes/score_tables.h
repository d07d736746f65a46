// The three local high-score tables (Arcade and Extend share one, Asteroid,
// Survival): their files in the settings folder, the loaders the menu runs at
// its start, the merge and save of a name entry, and the show functions the
// menu draws every frame. A file holds eleven records of two lines each: the
// name, then the score in decimal.
#pragma once

#include "modes/name_entry.h"
#include "platform/platform.h"

int LoadArcadeScores();
int LoadAsteroidScores();
int LoadSurvivalScores();

// Reads records 1 to 9 of the file into slots 1 to 9 (slot 0 holds the new
// entry), then bubble-sorts all eleven slots by score, highest first; equal
// scores keep their order.
int MergeArcadeScores();
int MergeAsteroidScores();
int MergeSurvivalScores();

// Writes slots 0 to 10 as eleven records.
int SaveArcadeScores();
int SaveAsteroidScores();
int SaveSurvivalScores();

// A name entry's record: slot 0 = (name, score), then the merge and the
// save, with the table's file locked from before the merge reads it until
// the save has replaced it, so two copies of the game entering scores at the
// same moment keep both. A copy that holds the lock for over 2 s (one
// stopped, say) is not waited for any longer.
int RecordArcadeEntry(const Text& name, int score);
int RecordAsteroidEntry(const Text& name, int score);
int RecordSurvivalEntry(const Text& name, int score);

// Draws the table's title and the first ten records of its file, read anew.
int ShowArcadeScores();
int ShowAsteroidScores();
int ShowSurvivalScores();

// One byte of a name that a score file can hold: printable ASCII or the
// printable upper half of Latin-1. Anything else would split or corrupt the
// two-line record.
bool IsStorableNameChar(int code);
