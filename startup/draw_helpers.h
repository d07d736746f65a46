// Drawing and UI helpers every screen uses: the default drawing state,
// clearing and darkening, sprites with a full state, box overlap, headings,
// the aim cursor, the frame-rate counter, the menu text button, the starfield
// and screenshots.
#pragma once

#include "platform/platform.h"

// Blend 3 (alpha), alpha 1, rotation 0, scale 1 x 1, white.
int ResetDrawState();
// ResetDrawState, then the back buffer to black.
int ClearScreen();
// Darkens the whole screen to 60 % (black at alpha 0.4) and resets the state.
int DimScreen(float scaleX, float scaleY);
// Sets scale, rotation, blend, alpha and colour (they stay set), then draws
// frame 0 of the image centred at (x, y).
int DrawSprite(float scaleX, float scaleY, int image, float x, float y, float rotation, int blend,
               float alpha, int r, int g, int b);
// 1 when the integer rectangles overlap; touching edges overlap.
int RectsOverlap(int x1, int y1, int w1, int h1, int x2, int y2, int w2, int h2);
// Screen heading from point 1 to point 2: 0 right, -90 up, -180 left, -270
// down; identical points give -90.
float AngleBetween(float x1, float y1, float x2, float y2);
// The aim cursor at the mouse (turned to point away from the pivot) or, with
// joystickOn, at the joystick-driven aimCursorX/Y; with its cross-hair unless
// hideCursorLines.
int DrawCursor(float scaleX, float scaleY, int pivotX, int pivotY);
// Counts a frame, latches the count once more than a second has passed and
// draws "Fps <n>".
int DrawFps(float scale);
// A text button at (x, y) with the click box (x, y, w, h); 1 when clicked this
// frame by the mouse (or, with joystickOn, by the aim cursor and a joystick
// button).
int MenuButton(const Text& text, float x, float y, float w, float h, float scale);
// The widest game screen; text measured while no graphics are open is
// measured against it.
constexpr int kWidestScreenWidth = 1024;
// The start of the text that can show when drawn at x with the horizontal
// text scale: the characters whose glyphs start left of the screen's right
// edge, and never more of them than one per scaled pixel of the room (so a
// run of characters that draw nothing is bounded too). A long line from a
// file or the score service so costs no more than a screen's width.
Text TextThatFits(const Text& text, float x, float scale);
// Places the 500 stars of the starfield.
int InitStarfield(float scaleX, float scaleY);
// Moves and plots the stars.
int UpdateStarfield(float scaleX, float scaleY);
// Writes the back buffer to the first free "screenNNN.png" of the current
// folder.
int SaveScreenshot();
