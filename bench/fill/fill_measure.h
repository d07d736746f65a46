// Measures the fill model's costs on the current OpenGL context: each kind of
// draw the game makes, alone and many times over, into an RGBA8 canvas of its
// own the size the game's canvas has, drawn as the renderer draws (client
// vertex arrays, 2,048 shapes a call, flat shading, filtered RGBA8 textures);
// then the render-target copy, the canvas clear and the present into the
// window the program opened. Sprites are timed many to a pass; a
// full-screen shape, the copy and the present in frames of the game's shape,
// each pass finished and timed alone. Paced (the default), every pass runs
// one to a 1/60 s frame as the game's do, with the rasteriser's threads idle
// in between, which costs a pass about half as much again as back to back.
// GL state, the bound framebuffer and the frame census are left as found.
#pragma once

#include <string>

#include "bench/fill/fill_model.h"

namespace fill {

struct MeasureOptions {
  int width = 1024, height = 768;  // the game screen
  double sampleMs = 30;            // each sample draws about this long
  int samples = 5;                 // the median of these is kept
  bool verbose = false;            // print each figure as it is measured
  // Frames of full-screen passes one each 1/60 s, as the game presents them
  // (the game's own frames), or back to back (benchmarks that time frames
  // unpaced).
  bool paced = true;
};

Costs Measure(const MeasureOptions& options);

// The costs in `path` when it holds them, else a short unpaced measurement
// now at the given screen size (a few seconds); `source` says which it was.
Costs LoadOrMeasure(const char* path, int width, int height, std::string* source = nullptr);

// Draws a few mixed frames like the game's (play with the feedback layer, a
// warp-in, name entry), times them and prints each as a ratio to the floor
// the costs give: how far the model is from what this machine does.
void CheckModel(const Costs& costs, const MeasureOptions& options);

// Prints the table of a measurement: per kind and size, microseconds per
// shape and pixels filled per millisecond.
void PrintCosts(const Costs& c);

}  // namespace fill
