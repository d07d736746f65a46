// Backdrops and screen effects: the turning tinted backdrop, the feedback
// layer that redraws last frame's texture into itself (spiralling trails),
// the warp glows, the bouncing blobs behind name entry and the scrolling
// asteroid belt. Positions are logical (640 x 480) unless noted.
#pragma once

// The backdrop image at (x, y) x the scale pair, turned and tinted, at
// backdropAlpha; the scale grows the picture on top of the scale pair.
int DrawBackground(float scaleX, float scaleY, float scale, float rotation, int red, int green, int blue, float x,
                   float y);
// The menu's feedback layer with the red spark spinning at twice the angle.
int DrawMenuFeedbackBackground(float scaleX, float scaleY, float scale, float angle, int red, int green, int blue);
// The play loops' feedback layer (no spark).
int DrawGameFeedbackBackground(float scaleX, float scaleY, float scale, float angle, int red, int green, int blue);

// Restarts every warp glow below the centre and warpFrame at 0.
int InitWarpEffect();
// Moves and draws the 701 glows of the warp; leaves the drawing state set.
int UpdateWarpEffect(float scaleX, float scaleY);

int InitBlobBackground(float scaleX, float scaleY);
int UpdateBlobBackground(float scaleX, float scaleY);

int InitAsteroidBelt(float scaleX, float scaleY);
int UpdateAsteroidBelt(float scaleX, float scaleY);
