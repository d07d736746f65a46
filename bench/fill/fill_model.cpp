/*
 * Turns a frame's census into the least time it should take, using measured costs, and keeps those
 * costs in a text file. FrameFloor prices each kind and bucket through BucketMs, then adds the
 * copy, clear and present, which Describe prints. SaveCosts and LoadCosts share one format of
 * keyed lines, in which a point's index is given only by its order within its kind.
 */
#include "bench/fill/fill_model.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace fill {

const char* const kKindNames[census::kKinds] = {"untextured", "textured", "additive", "big_texture"};

double Costs::BucketMs(int kind, int bucket, double shapes, double pixels) const {
  if (shapes <= 0) return 0;
  const double* a = area[kind];
  const double* c = ms[kind];
  if (bucket == 0) return shapes * c[0];  // the smallest shapes cost what a 4 x 4 one does
  // Bucket b lies between measured points b - 1 and b (the last one runs on
  // along the line to the full-screen point).
  const int lo = bucket - 1, hi = bucket;
  // Two points of equal area give no slope, so each shape then costs c[lo].
  const double span = a[hi] - a[lo];
  const double slope = span > 0 ? (c[hi] - c[lo]) / span : 0;
  // The line is summed over the bucket, so totals are enough: with points (100 px, 2 ms) and (300
  // px, 4 ms), 3 shapes of 600 px in all cost 3 * (2 - 1) + 0.01 * 600 = 9 ms.
  return shapes * (c[lo] - slope * a[lo]) + slope * pixels;
}

Floor FrameFloor(const census::FrameCensus& frame, const Costs& costs, bool presented) {
  Floor f;
  for (int k = 0; k < census::kKinds; ++k)
    for (int b = 0; b < census::kBuckets; ++b)
      f.fillMs[k] += costs.BucketMs(k, b, static_cast<double>(frame.fill[k][b].shapes), frame.fill[k][b].pixels);
  f.copyMs = frame.copyPixels * costs.copyMsPerPixel;
  f.clearMs = frame.clearPixels * costs.clearMsPerPixel;
  f.presentMs = presented ? costs.presentMs : 0;
  return f;
}

std::string Describe(const Floor& f) {
  char line[256];
  std::snprintf(line, sizeof line, "untextured %.2f textured %.2f additive %.2f big %.2f copy %.2f clear %.2f present %.2f",
                f.fillMs[0], f.fillMs[1], f.fillMs[2], f.fillMs[3], f.copyMs, f.clearMs, f.presentMs);
  return line;
}

bool SaveCosts(const Costs& c, const std::string& path) {
  std::ofstream out(path);
  if (!out) return false;
  out << "# fizz fill costs 1: milliseconds per shape of the given area, per pixel, per present\n";
  out << "config " << c.config << "\n";
  // Per-pixel costs are tiny, so they keep nine significant digits instead of the default six.
  out.precision(9);
  for (int k = 0; k < census::kKinds; ++k)
    for (int p = 0; p < kPoints; ++p) out << "point " << kKindNames[k] << " " << c.area[k][p] << " " << c.ms[k][p] << "\n";
  out << "copy_ms_per_pixel " << c.copyMsPerPixel << "\n";
  out << "clear_ms_per_pixel " << c.clearMsPerPixel << "\n";
  out << "present_ms " << c.presentMs << "\n";
  out << "sync_ms " << c.syncMs << "\n";
  return static_cast<bool>(out);
}

bool LoadCosts(Costs& c, const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  int points[census::kKinds] = {};
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string key;
    s >> key;
    if (key == "config") {
      // Takes the rest of the line, as the description contains spaces.
      std::getline(s >> std::ws, c.config);
    } else if (key == "point") {
      std::string kind;
      double area = 0, ms = 0;
      s >> kind >> area >> ms;
      for (int k = 0; k < census::kKinds; ++k)
        if (kind == kKindNames[k] && points[k] < kPoints) {
          c.area[k][points[k]] = area;
          c.ms[k][points[k]] = ms;
          ++points[k];
        }
    } else if (key == "copy_ms_per_pixel") {
      s >> c.copyMsPerPixel;
    } else if (key == "clear_ms_per_pixel") {
      s >> c.clearMsPerPixel;
    } else if (key == "present_ms") {
      s >> c.presentMs;
    } else if (key == "sync_ms") {
      s >> c.syncMs;
    }
  }
  // Each kind needs all its points; an absent single figure leaves its field in c unchanged.
  for (int n : points)
    if (n != kPoints) return false;
  return true;
}

}  // namespace fill
