// The sound effects, each synthesised for its moment in play. A few are
// played slowed down by the game (the wave-clear fanfare at 0.7, the warp at
// 0.8), so they are rendered that much faster and higher here and sound right
// at the speed the game plays them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "audio.h"

using namespace snd;

namespace {

std::string gOut;

// The game raises the channels of the end jingles and the laser channel to
// double volume; those sounds are mastered at half level so they peak at
// full scale rather than clip.
constexpr float kLoudChannelPeak = 0.45f;

// Render seconds of sound: fn(t, frame) returns the left and right samples.
Buffer render(int rate, int channels, float seconds, const std::function<std::pair<float, float>(float, std::size_t)>& fn) {
  Buffer b(rate, channels, std::size_t(seconds * rate));
  for (std::size_t i = 0; i < b.frames(); i++) {
    auto [l, r] = fn(float(i) / rate, i);
    b.left[i] = l;
    if (channels == 2) b.right[i] = r;
  }
  return b;
}
Buffer renderMono(int rate, float seconds, const std::function<float(float)>& fn) {
  return render(rate, 1, seconds, [&](float t, std::size_t) { float v = fn(t); return std::make_pair(v, v); });
}

// Feedback echo, a touch wider on the right for stereo sounds.
void echo(Buffer& b, float delay, float feedback, float wet) {
  std::size_t dl = std::size_t(delay * b.rate), dr = std::size_t(delay * 1.13f * b.rate);
  auto one = [&](std::vector<float>& ch, std::size_t d) {
    std::vector<float> line(ch.size(), 0.f);
    for (std::size_t i = 0; i < ch.size(); i++) {
      float delayed = i >= d ? line[i - d] : 0.f;
      line[i] = ch[i] + delayed * feedback;
      ch[i] += delayed * wet;
    }
  };
  one(b.left, dl);
  if (b.channels == 2) one(b.right, dr);
}

void finish(Buffer& b, const char* name, float peak = 0.89f) {
  fadeEdges(b, 0.002f, 0.02f);
  normalise(b, peak);
  writeOgg(gOut + "/" + name, b, 0.45f);
}

// A note of a simple synth voice: phase accumulators over a pitch function.
struct Osc {
  float phase = 0;
  float step(float hz, int rate) {
    phase += hz / rate;
    phase -= std::floor(phase);
    return phase;
  }
};

// An arpeggio of notes, each an enveloped bright square-and-sine tone.
Buffer arpeggio(int rate, const std::vector<float>& notes, float noteLen, float tail, float decay, float speedUp,
                bool stereoSpread, float detune = 0.f) {
  float total = (notes.size() * noteLen + tail) / speedUp;
  Buffer b(rate, 2, std::size_t(total * rate));
  for (std::size_t n = 0; n < notes.size(); n++) {
    float hz = noteHz(notes[n]) * speedUp;
    std::size_t start = std::size_t(n * noteLen / speedUp * rate);
    std::size_t len = b.frames() - start;
    std::vector<float> v(len);
    Osc a, c, d;
    for (std::size_t i = 0; i < len; i++) {
      float t = float(i) / rate * speedUp;
      float env = pluck(t, 0.004f, decay);
      float sq = square(a.step(hz, rate), hz / rate, 0.3f);
      float s = sine(c.step(hz * 2, rate));
      float s2 = sine(d.step(hz * (1 + detune), rate));
      v[i] = env * (0.35f * sq + 0.3f * s + 0.4f * s2);
    }
    float pan = stereoSpread ? (notes.size() > 1 ? -0.6f + 1.2f * n / (notes.size() - 1) : 0.f) : 0.f;
    b.mix(v, start, 1.f, pan);
  }
  return b;
}

void enemyShot() {  // soft descending pip, heard often
  Osc o;
  Buffer b = renderMono(11025, 0.14f, [&](float t) {
    float hz = 1100 * std::exp(-t * 14) + 260;
    return pluck(t, 0.002f, 0.04f) * square(o.step(hz, 11025), hz / 11025, 0.35f) * 0.6f;
  });
  finish(b, "sounds/bshot.ogg", 0.6f);
}

void electric() {  // crackling discharge over a mains hum
  Noise n(11);
  Osc o;
  Svf f;
  f.set(2200, 2, 11025);
  float gate = 0;
  Buffer b = renderMono(11025, 0.55f, [&](float t) {
    if (n.next() > 0.93f) gate = 1;
    gate *= 0.992f;
    float crack = f.band(n.next()) * gate * 2.5f;
    float hum = saw(o.step(95, 11025), 95.f / 11025) * 0.35f * (0.6f + 0.4f * std::sin(t * 2 * kPi * 17));
    return (crack + hum) * adsr(t, 0.42f, 0.01f, 0.1f, 0.8f, 0.12f);
  });
  finish(b, "sounds/Electric.ogg");
}

void threeWay() {  // three rising notes across the stereo field
  Buffer b = arpeggio(44100, {79, 83, 86, 91}, 0.07f, 0.45f, 0.16f, 1.f, true, 0.004f);
  echo(b, 0.11f, 0.3f, 0.3f);
  finish(b, "sounds/three.ogg", kLoudChannelPeak);
}

void rezIn() {  // a rising, fluttering materialisation
  Noise n(5);
  Svf f;
  Osc o, lfo;
  Buffer b = renderMono(11025, 1.0f, [&](float t) {
    float hz = 180 * std::pow(9.f, t);
    f.set(hz * 2, 6, 11025);
    float trem = 0.6f + 0.4f * sine(lfo.step(18 + 30 * t, 11025));
    float tone = sine(o.step(hz, 11025)) * 0.5f + f.band(n.next()) * 0.9f;
    return tone * trem * adsr(t, 0.8f, 0.05f, 0.1f, 1.f, 0.2f);
  });
  finish(b, "sounds/rezin.ogg");
}

void gameOver() {  // slow falling minor line over a dark pad
  int rate = 44100;
  Buffer b(rate, 2, std::size_t(3.6f * rate));
  float notes[] = {67, 63, 60, 55};
  for (int k = 0; k < 4; k++) {
    std::size_t start = std::size_t(k * 0.42f * rate);
    std::vector<float> v(b.frames() - start);
    Osc a, c;
    float hz = noteHz(notes[k]);
    for (std::size_t i = 0; i < v.size(); i++) {
      float t = float(i) / rate;
      v[i] = pluck(t, 0.01f, 0.5f) * (0.5f * triangle(a.step(hz, rate)) + 0.3f * saw(c.step(hz * 1.003f, rate), hz / rate));
    }
    b.mix(v, start, 0.8f, k % 2 ? 0.3f : -0.3f);
  }
  for (float note : {43.f, 48.f, 51.f}) {
    std::vector<float> v(b.frames());
    Osc a, c;
    Svf f;
    f.set(700, 0.8f, rate);
    float hz = noteHz(note);
    for (std::size_t i = 0; i < v.size(); i++) {
      float t = float(i) / rate;
      float s = saw(a.step(hz, rate), hz / rate) + saw(c.step(hz * 1.006f, rate), hz / rate);
      v[i] = f.low(s) * adsr(t, 2.4f, 0.6f, 0.5f, 0.7f, 1.1f) * 0.3f;
    }
    b.mix(v, 0, 1.f, 0);
  }
  echo(b, 0.23f, 0.35f, 0.35f);
  finish(b, "sounds/gover.ogg", kLoudChannelPeak);
}

void gameComplete() {  // triumphant rising fanfare and a held major chord
  int rate = 44100;
  Buffer b = arpeggio(rate, {60, 64, 67, 72, 76, 79, 84}, 0.11f, 0.2f, 0.35f, 1.f, true, 0.003f);
  Buffer chord(rate, 2, b.frames() + std::size_t(2.8f * rate));
  for (std::size_t i = 0; i < b.frames(); i++) chord.left[i] = b.left[i], chord.right[i] = b.right[i];
  std::size_t at = std::size_t(0.8f * rate);
  for (float note : {60.f, 64.f, 67.f, 72.f}) {
    std::vector<float> v(chord.frames() - at);
    Osc a, c;
    float hz = noteHz(note);
    for (std::size_t i = 0; i < v.size(); i++) {
      float t = float(i) / rate;
      float vib = 1 + 0.004f * std::sin(t * 2 * kPi * 5.5f);
      v[i] = adsr(t, 1.8f, 0.02f, 0.3f, 0.6f, 1.2f) * (0.4f * square(a.step(hz * vib, rate), hz / rate, 0.4f) + 0.4f * sine(c.step(hz * 2, rate))) * 0.35f;
    }
    chord.mix(v, at, 1.f, note > 65 ? 0.35f : -0.35f);
  }
  echo(chord, 0.19f, 0.35f, 0.3f);
  finish(chord, "sounds/gamecomplete.ogg", kLoudChannelPeak);
}

void warp() {  // a rushing sweep between waves (played at 0.8 speed)
  int rate = 44100;
  float speed = 1.f / 0.8f;
  Noise nl(21), nr(22);
  Svf fl, fr;
  Osc a, c;
  Buffer b = render(rate, 2, 2.2f / speed, [&](float t, std::size_t) {
    float p = t * speed;  // time as heard
    float hz = 300 * std::pow(12.f, std::min(p / 1.6f, 1.f)) * speed;
    fl.set(hz, 4, rate);
    fr.set(hz * 1.07f, 4, rate);
    float env = adsr(p, 1.6f, 0.25f, 0.2f, 0.9f, 0.6f);
    float tone = sine(a.step(hz * 0.5f, rate)) * 0.25f + sine(c.step(hz * 0.503f, rate)) * 0.25f;
    return std::make_pair((fl.band(nl.next()) * 1.4f + tone) * env, (fr.band(nr.next()) * 1.4f + tone) * env);
  });
  finish(b, "sounds/warp.ogg");
}

void invincible() {  // glittering up-and-down arpeggio
  std::vector<float> notes;
  for (int rep = 0; rep < 2; rep++)
    for (float n : {72.f, 76.f, 79.f, 84.f, 88.f, 84.f, 79.f, 76.f}) notes.push_back(n + rep * 5);
  Buffer b = arpeggio(44100, notes, 0.055f, 0.5f, 0.12f, 1.f, true, 0.006f);
  echo(b, 0.09f, 0.4f, 0.35f);
  finish(b, "sounds/invincible.ogg");
}

void zap(const char* name, float startHz, float drop, float noiseMix, uint32_t seed) {  // a kill
  Noise n(seed);
  Svf f;
  Osc o;
  Buffer b = renderMono(22050, 0.32f, [&](float t) {
    float hz = startHz * std::exp(-t * drop) + 60;
    f.set(std::max(300.f, 6000 * std::exp(-t * 12)), 1.2f, 22050);
    float tone = square(o.step(hz, 22050), hz / 22050, 0.5f) * 0.5f;
    return pluck(t, 0.001f, 0.08f) * (tone * (1 - noiseMix) + f.low(n.next()) * noiseMix * 1.6f);
  });
  finish(b, name);
}

void chink() {  // a hard metallic tick
  Osc p[4];
  float f[4] = {2350, 3710, 5230, 6890};
  float d[4] = {0.06f, 0.04f, 0.03f, 0.02f};
  Noise n(3);
  Buffer b = renderMono(44100, 0.18f, [&](float t) {
    float v = n.next() * std::exp(-t * 400) * 0.4f;
    for (int k = 0; k < 4; k++) v += sine(p[k].step(f[k], 44100)) * std::exp(-t / d[k]) * (0.5f / (k + 1));
    return v;
  });
  finish(b, "sounds/chink.ogg", 0.7f);
}

void rescueGet() {  // bright two-note sparkle (the game plays it quietly)
  Osc a, c;
  Buffer b = renderMono(44100, 0.45f, [&](float t) {
    float hz = t < 0.07f ? noteHz(88) : noteHz(95);
    float tt = t < 0.07f ? t : t - 0.07f;
    return pluck(tt, 0.002f, 0.12f) * (sine(a.step(hz, 44100)) * 0.7f + sine(c.step(hz * 2.01f, 44100)) * 0.25f);
  });
  finish(b, "sounds/rescget.ogg", 0.95f);
}

void rescueDying() {  // a wobbling, falling cry
  Osc a, lfo;
  Buffer b = renderMono(44100, 0.7f, [&](float t) {
    float hz = noteHz(84 - 24 * t) * (1 + 0.04f * sine(lfo.step(14, 44100)));
    return adsr(t, 0.5f, 0.01f, 0.1f, 0.8f, 0.2f) * triangle(a.step(hz, 44100)) * 0.8f;
  });
  finish(b, "sounds/rescdying.ogg");
}

Buffer boom(int rate, float seconds, float thumpHz, float crackle, uint32_t seed) {
  Noise n(seed), c(seed + 1);
  Svf f, g;
  Osc o;
  float gate = 0;
  return renderMono(rate, seconds, [&](float t) {
    f.set(std::max(120.f, 5000 * std::exp(-t * 5)), 0.9f, rate);
    float rumble = f.low(n.next()) * std::exp(-t * 3.2f / seconds * 1.6f);
    float hz = thumpHz * std::exp(-t * 6) + 30;
    float thump = sine(o.step(hz, rate)) * std::exp(-t * 7) * 0.9f;
    if (c.next() > 0.985f) gate = 1;
    gate *= 0.996f;
    g.set(3000, 2, rate);
    float debris = g.band(c.next()) * gate * crackle * std::exp(-t * 2);
    return (rumble * 1.3f + thump + debris) * pluck(t, 0.002f, seconds * 0.4f);
  });
}

void explosion() {
  Buffer b = boom(22050, 1.0f, 140, 0.6f, 31);
  softClip(b, 1.5f);
  finish(b, "sounds/explosion2.ogg");
}

void destroyed() {  // the ship blown apart: bigger, longer, with debris
  Buffer b = boom(22050, 2.2f, 90, 1.4f, 41);
  Buffer s = boom(22050, 2.2f, 60, 0.8f, 43);
  std::size_t d = std::size_t(0.18f * 22050);
  for (std::size_t i = d; i < b.frames(); i++) b.left[i] += 0.7f * s.left[i - d];
  softClip(b, 1.8f);
  finish(b, "sounds/destroy11.ogg");
}

void scoreUp() {  // a coin
  Buffer b = arpeggio(44100, {83, 88}, 0.075f, 0.35f, 0.12f, 1.f, false);
  echo(b, 0.08f, 0.25f, 0.25f);
  finish(b, "sounds/scoreup.ogg");
}

void oneUp() {  // a cheerful extra-life tune
  Buffer b = arpeggio(44100, {76, 79, 88, 84, 86, 91}, 0.085f, 0.45f, 0.14f, 1.f, true, 0.005f);
  echo(b, 0.12f, 0.3f, 0.3f);
  finish(b, "sounds/oneup.ogg");
}

void laser() {  // the laser powering up: a charging sweep and a ring-out
  int rate = 44100;
  Osc a, c, lfo;
  Buffer b = render(rate, 2, 0.8f, [&](float t, std::size_t) {
    float hz = t < 0.25f ? 200 * std::pow(10.f, t / 0.25f) : 2000 * (1 + 0.02f * sine(lfo.step(30, rate)));
    float env = adsr(t, 0.5f, 0.01f, 0.1f, 0.7f, 0.3f);
    float l = saw(a.step(hz, rate), hz / rate) * 0.4f, r = saw(c.step(hz * 1.01f, rate), hz / rate) * 0.4f;
    return std::make_pair(l * env, r * env);
  });
  echo(b, 0.07f, 0.4f, 0.3f);
  finish(b, "sounds/laser.ogg", kLoudChannelPeak);
}

void waveComplete() {  // a bright fanfare (the game plays it at 0.7 speed)
  Buffer b = arpeggio(44100, {72, 76, 79, 84, 79, 84, 88}, 0.09f, 0.6f, 0.22f, 1.f / 0.7f, true, 0.004f);
  echo(b, 0.1f * 0.7f, 0.3f, 0.3f);
  finish(b, "sounds/complete.ogg");
}

void endNoise() {  // a falling swish under the fanfare
  Noise n(77);
  Svf f;
  Buffer b = renderMono(11025, 1.4f, [&](float t) {
    f.set(4000 * std::exp(-t * 2.2f) + 150, 3, 11025);
    return f.band(n.next()) * pluck(t, 0.05f, 0.5f) * 1.5f;
  });
  finish(b, "sounds/endnoise.ogg");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_effects OUTDIR\n");
    return 2;
  }
  gOut = argv[1];
  enemyShot();
  electric();
  threeWay();
  rezIn();
  gameOver();
  gameComplete();
  warp();
  invincible();
  zap("sounds/zap.ogg", 1800, 9, 0.45f, 101);
  zap("sounds/zap2.ogg", 1300, 6, 0.6f, 102);
  zap("sounds/zap3.ogg", 2400, 14, 0.35f, 103);
  chink();
  rescueGet();
  rescueDying();
  explosion();
  scoreUp();
  oneUp();
  laser();
  destroyed();
  waveComplete();
  endNoise();
  return 0;
}
