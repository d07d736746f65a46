// The fill limit of this machine's OpenGL: how many pixels its rasteriser
// fills per millisecond for each kind of draw the game makes (flat-colour
// darkening, full-screen textured alpha and additive quads, the rotated
// 1024 x 1024 additive layer, sprites of 4, 16, 50, 100 and 200 pixels), the
// render-target copy, the canvas clear and the present into the window the
// game would open. Writes the figures as the fill model's cost file, which
// the frame benchmarks and the game-frame script read to print each frame's
// time as a ratio to its floor.
//
//   fill_bench [--size WxH] [--fullscreen] [--unpaced] [--out FILE] [--quick] [--verbose]
//
// The full-screen passes, the copy and the present are timed in frames of the
// game's shape, one each 1/60 s as the game presents them, or back to back
// with --unpaced (for the frame benchmarks, which time frames unpaced).
//
// Runs on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise
// (under an X server, SDL_VIDEODRIVER=x11 measures the X present).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/fill/fill_measure.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  int width = 1024, height = 768, depth = 0;
  std::string out = "fill_costs.txt";
  fill::MeasureOptions options;
  options.samples = 7;
  options.sampleMs = 40;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "fill_bench: --size WxH\n");
        return 2;
      }
    } else if (!std::strcmp(argv[i], "--fullscreen")) {
      depth = 32;
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--unpaced")) {
      options.paced = false;
    } else if (!std::strcmp(argv[i], "--verbose")) {
      options.verbose = true;
    } else if (!std::strcmp(argv[i], "--quick")) {
      options.samples = 3;
      options.sampleMs = 15;
    } else {
      std::fprintf(stderr, "usage: fill_bench [--size WxH] [--fullscreen] [--unpaced] [--out FILE] [--quick] [--verbose]\n");
      return 2;
    }
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (open_graphics(width, height, depth, 60, 0) != 1) {
    std::fprintf(stderr, "fill_bench: cannot open %d x %d graphics\n", width, height);
    return 1;
  }
  options.width = width;
  options.height = height;
  const fill::Costs costs = fill::Measure(options);
  fill::PrintCosts(costs);

  fill::CheckModel(costs, options);

  if (!fill::SaveCosts(costs, out)) {
    std::fprintf(stderr, "fill_bench: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("costs written to %s\n", out.c_str());
  close_main_graphics();
  return 0;
}
