// What one frame asked the rasteriser to do, counted at the GL calls: every
// drawn shape (a quad, or the fan of an oval) by kind and by its size on the
// screen, the texture copies, the canvas clears and the present. The frame
// probe fills it for every frame of any program that draws through these GL
// entry points (preloaded into the game, or linked into a benchmark); the fill
// model turns it into the least time this machine needs for such a frame.
#pragma once

#include <cstdint>

namespace census {

// Kinds of fill, as the rasteriser's cost differs between them.
enum Kind : int {
  kUntextured = 0,  // flat colour, blended (darkening, rectangles, lines)
  kTextured = 1,    // a small texture, alpha or no blending
  kAdditive = 2,    // a small texture, additive blending
  kBigTexture = 3,  // a texture of 512 x 512 or more (the feedback layer)
  kKinds = 4
};

// Shapes are sorted by their area on the screen (after clipping to the
// viewport). The bucket bounds are the areas of the measured sprite sides
// (4, 16, 50, 100 and 200 pixels): within a bucket the fill model is linear
// in area.
constexpr int kBuckets = 6;
constexpr double kBucketTop[kBuckets - 1] = {4.0 * 4, 16.0 * 16, 50.0 * 50, 100.0 * 100, 200.0 * 200};

inline int BucketOf(double area) {
  int b = 0;
  while (b < kBuckets - 1 && area > kBucketTop[b]) ++b;
  return b;
}

struct Fill {
  long long shapes = 0;
  double pixels = 0;
};

struct FrameCensus {
  Fill fill[kKinds][kBuckets];
  long long drawCalls = 0;
  int copies = 0;           // glCopyTexImage2D / glCopyTexSubImage2D
  double copyPixels = 0;
  int canvasClears = 0;     // clears of an off-screen framebuffer (the canvas)
  double clearPixels = 0;
  int windowClears = 0;     // clears of the window's own back buffer
  int blits = 0;            // framebuffer blits (the present's copy to the window)
  double blitPixels = 0;    // destination pixels
  int drawableW = 0, drawableH = 0;  // the window's drawable at the swap
  int screenW = 0, screenH = 0;      // the blit's source: the game screen
  // Microseconds the calling thread spent inside these calls (where it waits
  // for the rasteriser, the time shows here).
  double drawUs = 0, copyUs = 0, blitUs = 0, clearUs = 0, flushUs = 0;

  double TotalPixels() const {
    double p = 0;
    for (const auto& k : fill)
      for (const auto& b : k) p += b.pixels;
    return p;
  }
  long long TotalShapes() const {
    long long n = 0;
    for (const auto& k : fill)
      for (const auto& b : k) n += b.shapes;
    return n;
  }
};

}  // namespace census

extern "C" {
// The census of the frame being drawn now (since the last swap), and of the
// last frame that was swapped. Zeroed by fizz_probe_reset.
const census::FrameCensus* fizz_probe_current();
const census::FrameCensus* fizz_probe_last_frame();
void fizz_probe_reset();
// Switches the counting on or off (on by default where the probe is linked
// in; in a preloaded probe, FIZZ_PROBE_CENSUS=0 turns it off).
void fizz_probe_enable_census(int on);
}
