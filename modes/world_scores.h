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

// What one row of the world table can show at most, in characters: at the
// table's half-size text on the widest screen, the narrowest glyph of the
// game's font fits some 340 times from the name's place to the right edge and
// some 270 times from the score's; with the brackets and the separators a
// row never shows more than this.
inline constexpr int kWorldRowChars = 1024;
inline constexpr int kWorldTableRows = 50;
// Of each line of a page no more is kept than the table's rows can show.
inline constexpr int kWorldLineKeptChars = kWorldTableRows * kWorldRowChars;

// Start-up's step for the service: its host, password and the two time
// limits of its requests from the environment (FIZZWICK_SCORE_HOST,
// FIZZWICK_SCORE_PASSWORD, FIZZWICK_SCORE_CONNECT_TIMEOUT_MS,
// FIZZWICK_SCORE_TIMEOUT_MS), the limits handed to the platform. A variable
// that is not set leaves its setting as it is; a limit that is not a whole
// number of milliseconds from 1 to 600000 is reported and left as it is.
void ReadScoreServiceSettings();

// Splits worldScoreText at "<br>" into worldScoreTokenizer's entries.
int ParseWorldScores();
// The two texts of a row of the world table from its entry
// ("[name][score]"): the name with one space after it, and the score after
// nine spaces. A row draws of each only what fits on the screen.
struct WorldRow {
  Text name, score;
};
WorldRow WorldRowOf(const Text& entry);
// Draws the world table from worldScoreTokenizer (at most 50 rows).
int DrawWorldScores();
// Reads up to 50 lines of a page into worldScoreText, keeping the last one
// (at most kWorldLineKeptChars of it); a page that cannot be opened (or has no
// line) leaves it unchanged.
int FetchWorldScorePage(const Text& pagePath);
// The reading part of the fetch, on a page already open: up to 50 lines,
// worldScoreText keeping (the start of) the last. Does not close the stream.
void ReadWorldScorePage(int stream);
// Sends a score to a page: a plain GET of the page first, and only when that
// succeeds the GET with the password, the percent-encoded name and the score.
int SubmitWorldScore(const Text& pagePath, const Text& name, int score);
