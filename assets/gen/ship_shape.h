// The player ship's outline, shared by the ship sprite and the title card.
#pragma once

#include <cmath>
#include <vector>

#include "raster.h"

namespace art {

// The hull in the sprite's own 20 x 35 frame, nose up at (10, 1.5).
inline std::vector<Vec> shipHull() {
  const float cx = 10;
  return mirrored({{cx, 1.5f}, {12.6f, 10}, {13.5f, 17}, {18.5f, 25.5f}, {18.5f, 29.5f}, {14.5f, 28.5f}, {12.5f, 30}, {cx, 29}},
                  cx);
}

// The hull scaled about its middle, turned by degrees (clockwise) and placed
// with its middle at (x, y).
inline std::vector<Vec> shipHullAt(float x, float y, float scale, float degrees) {
  float a = degrees * float(M_PI) / 180.f, c = std::cos(a), s = std::sin(a);
  std::vector<Vec> out;
  for (Vec p : shipHull()) {
    float dx = (p.x - 10) * scale, dy = (p.y - 17) * scale;
    out.push_back({x + dx * c - dy * s, y + dx * s + dy * c});
  }
  return out;
}

}  // namespace art
