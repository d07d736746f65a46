// The online score service: the world table (fetch, parse, draw) and the
// score submission after a name entry. Page paths are those of the service,
// e.g. "/members/dorvin/Fizzwick_Arcade.php".
#pragma once

#include "platform/platform.h"

// Splits worldScoreText into the table's entries.
int ParseWorldScores();
// Draws the world table.
int DrawWorldScores();
// Fetches a page of the service into worldScoreText (unchanged on failure).
int FetchWorldScorePage(const Text& pagePath);
// Sends a score to a page of the service.
int SubmitWorldScore(const Text& pagePath, const Text& name, int score);
