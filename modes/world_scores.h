// The online score service: the world table (fetch, parse, draw) and the
// score submission after a name entry. The service is reached at the host of
// the setting scoreServiceHost; with no host set nothing is ever requested.
#pragma once

#include "platform/platform.h"

// The service's pages, one per score kind.
inline constexpr const char* kArcadeScorePage = "/members/dorvin/Fizzwick_Arcade.php";
inline constexpr const char* kExtendScorePage = "/members/dorvin/Fizzwick_2.php";
inline constexpr const char* kSurvivalScorePage = "/members/dorvin/Fizzwick_Survival.php";
inline constexpr const char* kAsteroidScorePage = "/members/dorvin/fizzwick_Asteroids.php";

// Splits worldScoreText at "<br>" into worldScoreTokenizer's entries.
int ParseWorldScores();
// Draws the world table from worldScoreTokenizer (at most 50 rows).
int DrawWorldScores();
// Reads up to 50 lines of a page into worldScoreText, keeping the last one;
// a page that cannot be opened (or has no line) leaves it unchanged.
int FetchWorldScorePage(const Text& pagePath);
// Sends a score to a page: a plain GET of the page first, and only when that
// succeeds the GET with the password, the percent-encoded name and the score.
int SubmitWorldScore(const Text& pagePath, const Text& name, int score);
