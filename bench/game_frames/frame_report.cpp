// Reads a frame probe log of the real program and the list of scenes the
// driving script marked in it, and prints for each scene its frames a second,
// the share of frames later than the limit, the frame cost (the interval
// between swaps less the pacing wait and the probe's own counting) and that
// cost as a ratio to the fill model's floor for the same frame.
//
//   frame_report LOG SCENES COSTS [late_ms]
//
// SCENES holds one line per pair of marks (SIGUSR1) in the log, in order:
// "NAME span" takes every frame between the two marks; "NAME warp" takes the
// 40-frame warp-in that starts with the first mouse press after the first
// mark (its first two and last frame are left out, as the press may be seen
// a frame early or late). Output: one line per scene,
//   scene NAME frames N fps F late_pct L cost_ms C floor_ms X ratio R probe_ms P
//         in_draw_ms .. in_copy_ms .. in_blit_ms .. in_swap_ms .. in_flush_ms ..
// with medians for the cost, the floor, the ratio, the probe's time and the
// time the program spent inside its draw calls, copies, blits, swaps and
// flushes (where it waits for the rasteriser).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/fill/fill_model.h"

namespace {

struct Frame {
  long long index = 0, endUs = 0, intervalUs = 0, sleepUs = 0, swapUs = 0, probeUs = 0;
  census::FrameCensus census;
};

struct Event {
  char tag;
  long long frame;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool ParseFrame(std::istringstream& s, Frame& f) {
  census::FrameCensus& c = f.census;
  s >> f.index >> f.endUs >> f.intervalUs >> f.sleepUs >> f.swapUs >> f.probeUs >> c.drawCalls >> c.drawableW >>
      c.drawableH >> c.screenW >> c.screenH >> c.copies >> c.copyPixels >> c.canvasClears >> c.clearPixels >>
      c.windowClears >> c.blits >> c.blitPixels;
  for (auto& kind : c.fill)
    for (auto& b : kind) s >> b.shapes >> b.pixels;
  if (!s) return false;
  s >> c.drawUs >> c.copyUs >> c.blitUs >> c.clearUs >> c.flushUs;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: frame_report LOG SCENES COSTS [late_ms]\n");
    return 2;
  }
  const double lateMs = argc > 4 ? std::atof(argv[4]) : 18.0;
  fill::Costs costs;
  if (!fill::LoadCosts(costs, argv[3])) {
    std::fprintf(stderr, "frame_report: cannot read the fill costs %s\n", argv[3]);
    return 1;
  }
  std::ifstream log(argv[1]);
  if (!log) {
    std::fprintf(stderr, "frame_report: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<Frame> frames;
  std::vector<Event> events;
  std::string line;
  while (std::getline(log, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line.substr(1));
    if (line[0] == 'F') {
      Frame f;
      if (ParseFrame(s, f)) frames.push_back(f);
    } else if (line[0] == 'M' || line[0] == 'C') {
      Event e{line[0], 0};
      s >> e.frame;
      events.push_back(e);
    }
  }
  std::vector<long long> marks;
  for (const Event& e : events)
    if (e.tag == 'M') marks.push_back(e.frame);

  std::ifstream scenes(argv[2]);
  std::string name, kind;
  size_t pair = 0;
  while (scenes >> name >> kind) {
    if (2 * pair + 1 >= marks.size()) {
      std::fprintf(stderr, "frame_report: no marks for scene %s\n", name.c_str());
      return 1;
    }
    long long first = marks[2 * pair] + 1, last = marks[2 * pair + 1];
    ++pair;
    if (kind == "warp") {
      long long press = -1;
      for (const Event& e : events)
        if (e.tag == 'C' && e.frame >= first - 1 && e.frame <= last) {
          press = e.frame;
          break;
        }
      if (press < 0) {
        std::fprintf(stderr, "frame_report: no mouse press in scene %s\n", name.c_str());
        return 1;
      }
      first = press + 3;
      last = press + 40;
    }
    std::vector<double> cost, floor, ratio, probe, draw, copy, blit, swap, flush;
    double intervalSum = 0;
    int late = 0, n = 0;
    for (const Frame& f : frames) {
      if (f.index < first || f.index > last || f.intervalUs <= 0) continue;
      const double interval = f.intervalUs / 1000.0;
      const double c = (f.intervalUs - f.sleepUs - f.probeUs) / 1000.0;
      const double fl = fill::FrameFloor(f.census, costs).Total();
      ++n;
      intervalSum += interval;
      if (interval > lateMs) ++late;
      cost.push_back(c);
      floor.push_back(fl);
      ratio.push_back(fl > 0 ? c / fl : 0);
      probe.push_back(f.probeUs / 1000.0);
      draw.push_back(f.census.drawUs / 1000.0);
      copy.push_back(f.census.copyUs / 1000.0);
      blit.push_back(f.census.blitUs / 1000.0);
      swap.push_back(f.swapUs / 1000.0);
      flush.push_back(f.census.flushUs / 1000.0);
    }
    if (n == 0) {
      std::fprintf(stderr, "frame_report: no frames in scene %s\n", name.c_str());
      return 1;
    }
    std::printf("scene %s frames %d fps %.1f late_pct %.1f cost_ms %.2f floor_ms %.2f ratio %.2f probe_ms %.2f "
                "in_draw_ms %.2f in_copy_ms %.2f in_blit_ms %.2f in_swap_ms %.2f in_flush_ms %.2f\n",
                name.c_str(), n, n / (intervalSum / 1000.0), 100.0 * late / n, Median(cost), Median(floor),
                Median(ratio), Median(probe), Median(draw), Median(copy), Median(blit), Median(swap), Median(flush));
  }
  return 0;
}
