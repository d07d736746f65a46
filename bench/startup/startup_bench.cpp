// Prints how long the program takes from its start to the first frame of the
// video-setup dialog (every sound decoded by then), how long the sounds take
// to decode one after another for comparison, and the resident memory once
// the menu runs on the game screen. Runs on the headless backend, so the
// figures are the game's own work, without a window system.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "startup/assets.h"
#include "startup/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  return -1;
}

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main() {
  const auto start = Clock::now();
  std::string tmpl = (std::filesystem::temp_directory_path() / "fizz_bench_XXXXXX").string();
  if (const char* dir = mkdtemp(tmpl.data())) setenv("XDG_DATA_HOME", dir, 1);
  unsetenv("FIZZWICK_SCORE_HOST");

  Clock::time_point dialogFirstFrame{}, menuFrame{};
  long rssDialog = 0, rssMenu = 0, hwmMenu = 0;
  headless::set_frame_hook([&](int frame) {
    if (frame == 2) {  // frame 1 showed "Loading...", frame 2 is the dialog's first
      dialogFirstFrame = Clock::now();
      rssDialog = StatusKb("VmRSS");
      headless::tap_key(13);
    } else if (graphics_width() == 1024 && frame >= 10) {
      menuFrame = Clock::now();
      rssMenu = StatusKb("VmRSS");
      hwmMenu = StatusKb("VmHWM");
      throw headless::LeaveLoop{};
    }
  });
  try {
    RunProgram();
  } catch (const headless::LeaveLoop&) {
  }
  headless::set_frame_hook(nullptr);

  // The same sounds decoded one by one, as a plain loader would.
  const char* names[] = {"bshot", "Electric", "three", "techno", "rezin", "gover", "gamecomplete", "turorial1",
                         "tutorial2", "tutorial3", "tutorial4", "tutorial5", "tutorial6", "tutorial7",
                         "tutorial8", "tutorial9", "tutorial10", "survive", "warp", "invincible", "zap", "zap2",
                         "zap3", "chink", "rescget", "rescdying", "explosion2", "music", "scoreup", "oneup",
                         "laser", "rave", "destroy11", "complete", "endnoise"};
  const auto seqStart = Clock::now();
  int decoded = 0;
  for (const char* n : names) decoded += load_sound(std::string("incbin::sounds/") + n + ".ogg", 0) != 0;
  const auto seqEnd = Clock::now();

  std::printf("start to dialog's first frame (all sounds decoded): %.1f ms (target < 1000 ms)\n",
              Ms(start, dialogFirstFrame));
  std::printf("sounds decoded one after another:                    %.1f ms (%d sounds)\n", Ms(seqStart, seqEnd),
              decoded);
  std::printf("resident memory at the dialog:                       %.1f MB\n", rssDialog / 1024.0);
  std::printf("resident memory at the menu:                         %.1f MB (peak %.1f MB)\n", rssMenu / 1024.0,
              hwmMenu / 1024.0);
  std::printf("start to the menu's first frames:                    %.1f ms\n", Ms(start, menuFrame));
  return 0;
}
