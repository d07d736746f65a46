// Shared sound kit of the audio generators: sample buffers, a few oscillators,
// envelopes and filters, a deterministic noise source, a WAV reader with a
// resampler (for the speech synthesiser's output) and Ogg Vorbis output with
// fixed encoder settings and a fixed stream serial, so every build writes the
// same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace snd {

constexpr float kPi = 3.14159265358979f;

struct Buffer {
  int rate = 44100;
  int channels = 1;
  std::vector<float> left, right;  // right is used only when channels == 2
  Buffer() = default;
  Buffer(int rate_, int channels_, std::size_t frames)
      : rate(rate_), channels(channels_), left(frames, 0.f), right(channels_ == 2 ? frames : 0, 0.f) {}
  std::size_t frames() const { return left.size(); }
  // Mix a mono signal in at frame `at`, panned -1 (left) .. 1 (right).
  void mix(const std::vector<float>& mono, std::size_t at, float gain = 1.f, float pan = 0.f);
  // Same, wrapping past the end back to the start (for seamless loops).
  void mixWrapped(const std::vector<float>& mono, std::size_t at, float gain = 1.f, float pan = 0.f);
};

// Deterministic white noise in -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return (s_ & 0xffffff) / float(0x800000) - 1.f;
  }
  float uniform(float a, float b) { return a + (b - a) * (next() * 0.5f + 0.5f); }

 private:
  uint32_t s_;
};

// Two-pole state-variable filter (low-, band- and high-pass outputs).
class Svf {
 public:
  void set(float cutoffHz, float q, int rate);
  float low(float x) { step(x); return lp_; }
  float band(float x) { step(x); return bp_; }
  float high(float x) { step(x); return hp_; }

 private:
  void step(float x);
  float f_ = 0.1f, q_ = 1.f, lp_ = 0, bp_ = 0, hp_ = 0;
};

// Oscillators over phase in cycles (0..1).
float sine(float phase);
float triangle(float phase);
float saw(float phase, float dt);    // softened with a polyBLEP at the wrap
float square(float phase, float dt, float width = 0.5f);

// Attack-decay-sustain-release envelope value at time t (s) for a note held
// for `hold` seconds.
float adsr(float t, float hold, float a, float d, float s, float r);
// Exponential decay envelope exp(-t / tau) after a linear attack.
float pluck(float t, float attack, float tau);

float noteHz(float midiNote);

// Peak-normalise to `peak` (both channels share one gain).
void normalise(Buffer& b, float peak = 0.89f);
// Short fades at both ends of a one-shot so it never starts or ends on a click.
void fadeEdges(Buffer& b, float inSeconds = 0.002f, float outSeconds = 0.01f);
// Soft saturation keeping peaks below 1.
void softClip(Buffer& b, float drive = 1.f);

// 16-bit PCM WAV, mono or stereo; false when the file is not such a WAV.
bool readWav(const std::string& path, Buffer& out);
// Band-limited resampling (windowed sinc) to a new rate.
Buffer resample(const Buffer& in, int newRate);
Buffer toStereo(const Buffer& in);

// Ogg Vorbis, variable bit rate at the given quality (-0.1 .. 1).
void writeOgg(const std::string& path, const Buffer& b, float quality = 0.4f, uint32_t serial = 0x46697a7a);

}  // namespace snd
