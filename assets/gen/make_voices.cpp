// The tutorial's spoken hints and the Survival announcement: spoken by
// espeak-ng, then brought to 44100 Hz stereo with a light radio-voice colour
// and a short echo, and encoded.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio.h"

extern char** environ;

using namespace snd;

namespace {

// The lesson texts as the tutorial shows them.
const char* const kLessonTexts[10] = {
    "Move With Arrows or Left Stick, Aim And Shoot With Mouse or Right stick!",
    "Shoot Enemies To Finish Wave!",
    "Collect Rescuables For Points and Laser Shots!",
    "Collect Powerups, Red=1-UP, Yellow=+2000 poins, Blue=Triple Shot",
    "You Can't Kill These Guys!",
    "Dodge Bullets!",
    "Dodge Bullets!",
    "These Guys Seem Invincible...",
    "Shoot Metal Orbs For Big Points!",
    "Good Luck!",
};

// The first file keeps its historical spelling.
const char* const kLessonFiles[10] = {
    "sounds/turorial1.ogg", "sounds/tutorial2.ogg", "sounds/tutorial3.ogg", "sounds/tutorial4.ogg",
    "sounds/tutorial5.ogg", "sounds/tutorial6.ogg", "sounds/tutorial7.ogg", "sounds/tutorial8.ogg",
    "sounds/tutorial9.ogg", "sounds/tutorial10.ogg",
};

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// What the voice should say for a shown text: symbols and shorthand spelled
// out, the misspelt word said properly.
std::string spoken(std::string s) {
  replaceAll(s, "Powerups", "power-ups.");
  replaceAll(s, "1-UP", "one up");
  replaceAll(s, "+2000", "plus two thousand");
  replaceAll(s, "poins", "points");
  replaceAll(s, "=", " ");
  replaceAll(s, ", ", ". ");
  return s;
}

bool speak(const std::string& espeak, const std::string& text, const std::string& wav) {
  std::vector<std::string> args = {espeak, "-v", "en-us+m3", "-s", "150", "-p", "38", "-a", "160", "-w", wav, text};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void make(const std::string& out, const std::string& espeak, const std::string& text, const std::string& name, int index) {
  std::string wav = out + "/voice_" + std::to_string(index) + ".tmp.wav";
  if (!speak(espeak, text, wav)) throw std::runtime_error("espeak-ng failed for: " + text);
  Buffer in;
  if (!readWav(wav, in)) throw std::runtime_error("unreadable speech output " + wav);
  std::remove(wav.c_str());
  Buffer up = toStereo(resample(in, 44100));
  // Radio colour: trim the low rumble, lift the presence a little.
  Svf hl, hr, pl, pr;
  hl.set(160, 0.7f, 44100);
  hr.set(160, 0.7f, 44100);
  pl.set(2800, 1.2f, 44100);
  pr.set(2800, 1.2f, 44100);
  for (std::size_t i = 0; i < up.frames(); i++) {
    float l = hl.high(up.left[i]), r = hr.high(up.right[i]);
    up.left[i] = l + 0.35f * pl.band(l);
    up.right[i] = r + 0.35f * pr.band(r);
  }
  // A short slap-back echo, slightly different per side, and a tail for it.
  std::size_t tail = std::size_t(0.35f * 44100);
  Buffer b(44100, 2, up.frames() + tail);
  std::size_t dl = std::size_t(0.085f * 44100), dr = std::size_t(0.11f * 44100);
  for (std::size_t i = 0; i < up.frames(); i++) {
    b.left[i] += up.left[i];
    b.right[i] += up.right[i];
    b.left[i + dl] += 0.22f * up.right[i];
    b.right[i + dr] += 0.22f * up.left[i];
  }
  fadeEdges(b, 0.003f, 0.05f);
  normalise(b, 0.9f);
  writeOgg(out + "/" + name, b, 0.4f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_voices OUTDIR ESPEAK-NG\n");
    return 2;
  }
  std::string out = argv[1], espeak = argv[2];
  try {
    for (int k = 0; k < 10; k++) make(out, espeak, spoken(kLessonTexts[k]), kLessonFiles[k], k);
    make(out, espeak, "Survive!", "sounds/survive.ogg", 10);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_voices: %s\n", e.what());
    return 1;
  }
  return 0;
}
