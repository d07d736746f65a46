// Losing the ship: the frozen three seconds, the scatter, the frees, the
// per-life resets and the warp back in. Both sequences block, drawing and
// presenting their own frames, and return once the ship is back. The zoom
// and turn are the backdrop values of the caller's current frame; the
// backdrop stands still with them throughout.
#pragma once

#include "player/playfield_clearing.h"

// One life for a death; in Survival the clock left becomes a kill bonus.
int LoseLife(float scaleX, float scaleY, float backdropZoom, float backdropTurn);
// As many lives as the multiplier, keeping the multiplier, the counts behind
// it and the three-way shot.
int LoseLivesBySuicide(float scaleX, float scaleY, float backdropZoom, float backdropTurn);
