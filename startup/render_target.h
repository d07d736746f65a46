// Drawing into an image: the 2D layer draws into the lower-left corner of the
// canvas under a flipped projection of the target's size, and the drawn area
// is then copied into the target's texture. Static operations on module
// state; creating an instance does nothing.
#pragma once

#include <cstdint>

class tRender {
 public:
  // Prints "tRender : Initialise OK"; returns 1.
  static int Initialise();
  // A width x height image of one frame whose texture the copies replace;
  // prints "tRender : Create OK".
  static int Create(int width, int height, int flags);
  static int SetRenderViewport(int x, int y, int width, int height, int flipped);
  // Starts drawing into the image (its size when useImageSize, else the screen's).
  static int BeginTextureTarget(int image, int useImageSize);
  static int ClearTarget(uint32_t argb);
  // Copies the drawn area into the target and restores the screen mapping.
  static int EndTextureTarget();
  static int BeginBackBuffer();
  static int UnbindTexture();
};

// The module's start-up: creates the 1 x 1 image drawn after every copy. Runs
// once, however often it is called.
void InitRenderFile();
