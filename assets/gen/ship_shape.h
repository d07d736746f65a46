// The player ship's outline, shared by the ship sprite and the title card.
#pragma once

#include <cmath>
#include <vector>

#include "raster.h"

namespace art {

// The hull in the sprite's own 20 x 35 frame, nose down at (10, 33.5): the
// game draws the ship at its heading - 90 under a clockwise turn, which
// brings a nose-down picture round to face the heading.
inline std::vector<Vec> shipHull() {
  const float cx = 10;
  return mirrored({{cx, 33.5f}, {12.6f, 25}, {13.5f, 18}, {18.5f, 9.5f}, {18.5f, 5.5f}, {14.5f, 6.5f}, {12.5f, 5}, {cx, 6}},
                  cx);
}

// The hull scaled about its middle and placed with its middle at (x, y),
// its nose pointing along the screen heading in degrees (0 right, clockwise).
inline std::vector<Vec> shipHullAt(float x, float y, float scale, float heading) {
  float a = (heading - 90) * float(M_PI) / 180.f, c = std::cos(a), s = std::sin(a);
  std::vector<Vec> out;
  for (Vec p : shipHull()) {
    float dx = (p.x - 10) * scale, dy = (p.y - 18) * scale;
    out.push_back({x + dx * c - dy * s, y + dx * s + dy * c});
  }
  return out;
}

}  // namespace art
