// The fill model: what this machine's rasteriser needs for each kind of draw
// the game makes (measured by fill_measure.h), and the least time a frame
// takes given its census: the sum over its shapes, copies, clears and the
// present. A frame's measured time divided by this floor shows how much the
// frame wastes, whatever the machine's load was when both were measured.
#pragma once

#include <string>

#include "bench/frame_probe/frame_census.h"

namespace fill {

// The sprite sides measured per kind (the bucket bounds of the census); the
// last point is the full-screen shape (the 1024 x 1024 layer for the
// big-texture kind).
constexpr int kPoints = census::kBuckets;
constexpr int kSpriteSides[kPoints - 1] = {4, 16, 50, 100, 200};

struct Costs {
  std::string config;              // what was measured: driver, screen, drawable
  double area[census::kKinds][kPoints] = {};   // pixels of each measured shape
  double ms[census::kKinds][kPoints] = {};     // milliseconds per shape
  double copyMsPerPixel = 0;       // render-target copy from the canvas
  double clearMsPerPixel = 0;      // canvas clear
  double presentMs = 0;            // canvas to window (black bars included) and swap
  double syncMs = 0;               // a finished pass of next to nothing (not part of floors)

  // Milliseconds for `shapes` shapes of a bucket covering `pixels` in all:
  // linear in area between the measured points of the kind.
  double BucketMs(int kind, int bucket, double shapes, double pixels) const;
};

struct Floor {
  double fillMs[census::kKinds] = {};
  double copyMs = 0, clearMs = 0, presentMs = 0;
  double Total() const {
    double t = copyMs + clearMs + presentMs;
    for (double f : fillMs) t += f;
    return t;
  }
};

// The floor of one frame. The present counts once per swapped frame.
Floor FrameFloor(const census::FrameCensus& c, const Costs& costs, bool presented = true);

// One line: the floor's parts ("dark 0.8 tex 2.1 ... present 1.2").
std::string Describe(const Floor& f);

bool SaveCosts(const Costs& c, const std::string& path);
bool LoadCosts(Costs& c, const std::string& path);

extern const char* const kKindNames[census::kKinds];

}  // namespace fill
