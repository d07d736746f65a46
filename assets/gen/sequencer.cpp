/*
 * Turns note and drum parameters into a finished stereo loop. Each instrument hands a per-sample
 * function to one shared renderer, which returns a mono note that a bus mixes in at a frame
 * position taken from the song's step grid. The bus effects rewrite the bus in place, so notes
 * must be put before an effect that should reach them, and the order of effects matters. The
 * effects wrap around the buffer as if the music were already repeating. The final mix sums the
 * buses without changing them.
 */
#include "sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace snd;

namespace seq {

// Length is counted in file frames but tempo in heard time. With playRate 0.5, 4 file seconds and
// 4 bars, synthRate is 22050, frames 176400 and stepFrames 2756.25, so a step lasts 0.125 s and
// bpm is 120. stepFrames stays fractional so that rounding doesn't build up over the song; bars
// must not be zero.
Song::Song(float playRate, float fileSeconds, int bars_, int fileRate)
    : synthRate(int(std::lround(fileRate * playRate))),
      frames(std::size_t(std::lround(double(fileSeconds) * fileRate))),
      bars(bars_) {
  stepFrames = double(frames) / (bars * 16);
  stepSeconds = float(stepFrames / synthRate);
  bpm = 60.f / (4 * stepSeconds);
}

// Calls fn once per sample in rising time order, which the instruments rely on because their
// oscillators, filters and noise carry state from call to call. Lengths below a millisecond are
// raised to one.
static std::vector<float> make(int rate, float seconds, const std::function<float(float)>& fn) {
  std::vector<float> v(std::size_t(std::max(seconds, 0.001f) * rate));
  for (std::size_t i = 0; i < v.size(); i++) v[i] = fn(float(i) / rate);
  // never start or end on a step
  std::size_t attack = std::min<std::size_t>(v.size(), std::size_t(0.0006f * rate) + 1);
  for (std::size_t i = 0; i < attack; i++) v[i] *= float(i) / attack;
  std::size_t fade = std::min<std::size_t>(v.size(), std::size_t(0.004f * rate) + 1);
  for (std::size_t i = 0; i < fade; i++) v[v.size() - 1 - i] *= float(i) / fade;
  return v;
}

// Phase in cycles, kept in 0..1. Accumulating it, rather than computing hz * t, lets the pitch
// change at each sample without a jump in the wave.
struct Phase {
  float p = 0;
  float step(float hz, int rate) {
    p += hz / rate;
    p -= std::floor(p);
    return p;
  }
};

std::vector<float> kick(int rate, float punch) {
  Phase ph;
  return make(rate, 0.42f, [&](float t) {
    // With punch 1 the pitch starts at 178 Hz and has dropped to about 56 Hz after 0.1 s, settling
    // towards 48.
    float hz = 48 + 130 * punch * std::exp(-t * 28);
    float body = sine(ph.step(hz, rate)) * std::exp(-t * 7.5f);
    float click = std::exp(-t * 400) * 0.5f;
    return std::tanh((body + click) * 1.6f);
  });
}

std::vector<float> snare(int rate, float tone) {
  Noise n(1234);
  Svf f;
  f.set(3500, 0.8f, rate);
  Phase ph;
  return make(rate, 0.25f, [&](float t) {
    float noise = f.low(n.next()) * std::exp(-t * 16);
    float body = sine(ph.step(185 - 40 * t, rate)) * std::exp(-t * 30) * tone;
    return noise * 0.9f + body * 0.7f;
  });
}

std::vector<float> clap(int rate) {
  Noise n(4321);
  Svf f;
  f.set(1600, 1.5f, rate);
  return make(rate, 0.3f, [&](float t) {
    float env = 0;
    for (int k = 0; k < 3; k++) {
      float u = t - k * 0.011f;
      // Bursts start at 0, 11 and 22 ms; the first two die quickly and the third leaves the longer
      // tail. Taking the maximum rather than the sum keeps the envelope at 1 or below.
      if (u >= 0) env = std::max(env, std::exp(-u * (k == 2 ? 18.f : 120.f)));
    }
    return f.band(n.next()) * env * 2.2f;
  });
}

std::vector<float> hat(int rate, bool open) {
  Noise n(open ? 99 : 77);
  Svf f;
  // The cutoff is a fraction of the rate, so it moves with the song's synthesis rate.
  f.set(rate * 0.2f, 0.7f, rate);
  float decay = open ? 9.f : 60.f;
  return make(rate, open ? 0.35f : 0.08f, [&](float t) { return f.high(n.next()) * std::exp(-t * decay) * 0.8f; });
}

std::vector<float> bass(int rate, float hz, float seconds, float cutoff, float resonance, float env) {
  Phase a, b, sub;
  Svf f;
  return make(rate, seconds, [&](float t) {
    // The sweep starts at cutoff * (1 + 6 * env) and falls back to cutoff: 400 Hz with env 0.5
    // opens at 1600 Hz.
    float cut = cutoff * (1 + env * 6 * std::exp(-t * 12));
    f.set(cut, resonance, rate);
    float s = saw(a.step(hz, rate), hz / rate) + saw(b.step(hz * 1.004f, rate), hz / rate);
    float v = f.low(s * 0.5f) + sine(sub.step(hz * 0.5f, rate)) * 0.45f;
    // The release time is taken off the held time, so the note ends within the requested seconds
    // instead of ringing past them.
    return v * adsr(t, seconds - 0.03f, 0.004f, 0.12f, 0.75f, 0.03f);
  });
}

std::vector<float> lead(int rate, float hz, float seconds, float brightness) {
  Phase a, b, c;
  Svf f;
  float tail = 0.18f;
  return make(rate, seconds + tail, [&](float t) {
    // Vibrato of 0.6 % fades in over the first third of a second, so short notes stay nearly
    // steady.
    float vib = 1 + 0.006f * std::sin(t * 2 * kPi * 5.2f) * std::min(1.f, t * 3);
    float h = hz * vib;
    f.set(900 + 4200 * brightness * (0.5f + 0.5f * std::exp(-t * 4)), 1.4f, rate);
    float s = saw(a.step(h, rate), h / rate) * 0.5f + saw(b.step(h * 1.007f, rate), h / rate) * 0.5f +
              square(c.step(h * 0.5f, rate), h * 0.5f / rate, 0.5f) * 0.3f;
    return f.low(s) * adsr(t, seconds, 0.008f, 0.15f, 0.7f, tail) * 0.6f;
  });
}

std::vector<float> pad(int rate, float hz, float seconds, float brightness) {
  Phase p[4];
  float det[4] = {1.f, 1.0047f, 0.9953f, 2.002f};
  Svf f;
  float tail = 0.9f;
  return make(rate, seconds + tail, [&](float t) {
    f.set(500 + 1800 * brightness * (0.6f + 0.4f * std::sin(t * 0.9f)), 0.9f, rate);
    float s = 0;
    for (int k = 0; k < 4; k++) s += saw(p[k].step(hz * det[k], rate), hz * det[k] / rate) * (k == 3 ? 0.3f : 0.5f);
    // The attack is capped at 30 % of the note, so short chords still swell fully: 1 s gives 0.3
    // s, 2 s gives 0.4 s.
    return f.low(s) * adsr(t, seconds, std::min(0.4f, seconds * 0.3f), 0.5f, 0.85f, tail) * 0.35f;
  });
}

std::vector<float> pluckSynth(int rate, float hz, float seconds, float brightness) {
  Phase a, b;
  Svf f;
  return make(rate, seconds + 0.25f, [&](float t) {
    f.set(400 + 5000 * brightness * std::exp(-t * 10), 1.8f, rate);
    float s = square(a.step(hz, rate), hz / rate, 0.35f) * 0.6f + saw(b.step(hz * 1.003f, rate), hz / rate) * 0.4f;
    // The envelope ignores seconds, which only sets where the buffer ends.
    return f.low(s) * pluck(t, 0.003f, 0.18f) * 0.7f;
  });
}

std::vector<float> stab(int rate, float hz, float seconds) {
  Phase p[7];
  float det[7] = {1.f, 1.011f, 0.989f, 1.021f, 0.979f, 2.f, 0.5f};
  Svf f;
  return make(rate, seconds + 0.2f, [&](float t) {
    f.set(700 + 5500 * std::exp(-t * 9), 1.1f, rate);
    float s = 0;
    for (int k = 0; k < 7; k++) s += saw(p[k].step(hz * det[k], rate), hz * det[k] / rate) * (k >= 5 ? 0.35f : 0.3f);
    return f.low(s) * adsr(t, seconds, 0.003f, 0.1f, 0.6f, 0.2f) * 0.5f;
  });
}

std::vector<float> bell(int rate, float hz, float seconds) {
  Phase a, b, c;
  return make(rate, seconds + 0.8f, [&](float t) {
    float mod = sine(b.step(hz * 3.5f, rate)) * 1.8f * std::exp(-t * 5);
    // The modulator is added to the stored phase and so accumulates, bending the frequency; the
    // next step wraps the result. Being per sample, its depth in hertz grows with the rate.
    a.p += mod * 0.002f;
    return (sine(a.step(hz, rate)) * 0.7f + sine(c.step(hz * 2.01f, rate)) * 0.25f) * pluck(t, 0.002f, 0.5f) * 0.6f;
  });
}

std::vector<float> riser(int rate, float seconds) {
  Noise n(555);
  Svf f;
  return make(rate, seconds, [&](float t) {
    float u = t / seconds;
    f.set(300 + 5000 * u * u, 3, rate);
    return f.band(n.next()) * u * u * 1.5f;
  });
}

void Bus::delay(float seconds, float feedback, float wet) {
  std::size_t n = buf.frames();
  std::size_t d = std::max<std::size_t>(1, std::size_t(seconds * buf.rate)) % n;
  std::vector<float> el(n, 0.f), er(n, 0.f);
  // Two laps around the loop: the second one starts with the echoes the
  // first left at the end, as they would sound when the music repeats.
  for (int lap = 0; lap < 2; lap++)
    for (std::size_t i = 0; i < n; i++) {
      // Adding n first keeps the unsigned subtraction from going below zero: n 1000, d 300, i 100
      // reads frame 800.
      std::size_t j = (i + n - d) % n;
      // ping-pong: left feeds right and right feeds left
      el[i] = buf.right[j] * 0.5f + er[j] * feedback;
      er[i] = buf.left[j] * 0.5f + el[j] * feedback;
    }
  // Echoes are added only now, so both laps read the dry signal.
  for (std::size_t i = 0; i < n; i++) {
    buf.left[i] += el[i] * wet;
    buf.right[i] += er[i] * wet;
  }
}

void Bus::duck(const std::vector<std::size_t>& hits, float depth, float seconds) {
  std::size_t n = buf.frames();
  std::vector<float> g(n, 1.f);
  std::size_t len = std::size_t(seconds * buf.rate);
  for (std::size_t h : hits)
    for (std::size_t i = 0; i < len; i++) {
      float u = float(i) / len;
      // Gain starts at 1 - depth and recovers along a curve: depth 0.8 gives 0.2 at the hit, 0.8
      // halfway and nearly 1 at the end.
      float k = 1.f - depth * (1.f - u) * (1.f - u);
      std::size_t j = (h + i) % n;
      // Overlapping dips keep the lower gain instead of multiplying, so close hits don't duck
      // deeper than depth.
      g[j] = std::min(g[j], k);
    }
  for (std::size_t i = 0; i < n; i++) {
    buf.left[i] *= g[i];
    buf.right[i] *= g[i];
  }
}

void Bus::lowpass(float hz) {
  // One-pole, run twice around the loop so the state at the start is the
  // state the end leaves.
  float a = 1.f - std::exp(-2 * kPi * hz / buf.rate);
  for (std::vector<float>* ch : {&buf.left, &buf.right}) {
    std::vector<float> src = *ch;
    float y = 0;
    for (int lap = 0; lap < 2; lap++)
      for (std::size_t i = 0; i < src.size(); i++) {
        y += a * (src[i] - y);
        if (lap == 1) (*ch)[i] = y;
      }
  }
}

// The first bus sets rate and length, so there must be at least one; the others need as many
// frames, and gains one entry per bus.
Buffer master(const std::vector<const Bus*>& buses, const std::vector<float>& gains) {
  Buffer out(buses[0]->buf.rate, 2, buses[0]->buf.frames());
  for (std::size_t b = 0; b < buses.size(); b++)
    for (std::size_t i = 0; i < out.frames(); i++) {
      out.left[i] += buses[b]->buf.left[i] * gains[b];
      out.right[i] += buses[b]->buf.right[i] * gains[b];
    }
  // Levelling before the clip makes the saturation independent of how loud the sum came out; the
  // last pass sets the final level.
  normalise(out, 1.2f);
  softClip(out, 1.3f);
  normalise(out, 0.9f);
  return out;
}

// Case matters: "M7" and "m7" differ, and any unlisted kind, "m" included, gives a minor triad.
// Root 57 with "m7" gives 57, 60, 64, 67.
std::vector<float> chord(float root, const char* kind) {
  if (!std::strcmp(kind, "M")) return {root, root + 4, root + 7};
  if (!std::strcmp(kind, "m7")) return {root, root + 3, root + 7, root + 10};
  if (!std::strcmp(kind, "M7")) return {root, root + 4, root + 7, root + 11};
  if (!std::strcmp(kind, "sus4")) return {root, root + 5, root + 7};
  if (!std::strcmp(kind, "7")) return {root, root + 4, root + 7, root + 10};
  return {root, root + 3, root + 7};
}

}  // namespace seq
