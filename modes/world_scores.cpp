// Not built yet: the world table and the score submission return at once
// until the online-scores code lands.
#include "modes/world_scores.h"

int ParseWorldScores() { return 0; }
int DrawWorldScores() { return 0; }
int FetchWorldScorePage(const Text&) { return 0; }
int SubmitWorldScore(const Text&, const Text&, int) { return 0; }
