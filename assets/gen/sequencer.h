// A small step sequencer and its synthesised instruments for the looping
// music. A song is composed in "heard" time, the speed at which the game plays
// the file, and synthesised at the matching lower sample rate, so the file
// (always 44100 Hz) sounds right when the game slows it down. Every note is
// mixed around the loop point (tails that run past the end continue at the
// start), so the loop joins without a click.
#pragma once

#include <functional>
#include <vector>

#include "audio.h"

namespace seq {

struct Song {
  Song(float playRate, float fileSeconds, int bars, int fileRate = 44100);
  int synthRate;         // samples per heard second
  std::size_t frames;    // frames in the file
  int bars;
  double stepFrames;     // frames per sixteenth note
  float stepSeconds;     // heard seconds per sixteenth note
  float bpm;
  // The loop seam falls a quarter step before the first downbeat, between
  // notes rather than on a drum hit.
  std::size_t at(double step) const { return std::size_t((step + 0.25) * stepFrames + 0.5) % frames; }
};

// Instruments: a mono note at the synthesis rate.
std::vector<float> kick(int rate, float punch = 1.f);
std::vector<float> snare(int rate, float tone = 1.f);
std::vector<float> clap(int rate);
std::vector<float> hat(int rate, bool open);
std::vector<float> bass(int rate, float hz, float seconds, float cutoff, float resonance, float env);
std::vector<float> lead(int rate, float hz, float seconds, float brightness);
std::vector<float> pad(int rate, float hz, float seconds, float brightness);
std::vector<float> pluckSynth(int rate, float hz, float seconds, float brightness);
std::vector<float> stab(int rate, float hz, float seconds);
std::vector<float> bell(int rate, float hz, float seconds);
std::vector<float> riser(int rate, float seconds);

// A stereo bus the length of the song.
struct Bus {
  snd::Buffer buf;
  explicit Bus(const Song& s) : buf(s.synthRate, 2, s.frames) {}
  void put(const std::vector<float>& note, std::size_t at, float gain, float pan) { buf.mixWrapped(note, at, gain, pan); }
  // Ping-pong feedback delay, computed around the loop so its echoes wrap.
  void delay(float seconds, float feedback, float wet);
  // Gain dips after each of the given frames (side-chain pumping).
  void duck(const std::vector<std::size_t>& hits, float depth, float seconds);
  void lowpass(float hz);
};

// Sum the buses, saturate gently, normalise; the result is the file's audio
// at the synthesis rate (written as 44100 Hz).
snd::Buffer master(const std::vector<const Bus*>& buses, const std::vector<float>& gains);

// Chords as midi note lists.
std::vector<float> chord(float root, const char* kind);  // "m", "M", "m7", "M7", "sus4", "7"

}  // namespace seq
