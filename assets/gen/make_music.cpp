// The three looping tracks: the menu theme, the rave track of the early waves
// and the techno track of the later waves and Asteroid mode. The game plays
// them slowed down (menu at 0.25, rave at 0.33, techno at 0.5), so each is
// composed at the tempo and pitch it is heard at and synthesised at the
// matching sample rate.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "sequencer.h"

using namespace seq;
using namespace snd;

namespace {

// Melodic phrase maker: onsets from a rhythm; pitches follow a contour
// (arch, rise, fall or wave, picked by the seed), landing on chord tones on
// the beats and walking the scale between them, with no pitch struck more
// than twice running. Deterministic for a seed.
struct Phrase {
  // A struck note; held length comes from the rhythm string, so consecutive notes do not overlap.
  struct Note {
    int step;     // sixteenth from the phrase start
    int length;   // in sixteenths
    float midi;
  };
  std::vector<Note> notes;
};

const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// Degrees count scale steps from the tonic, seven to an octave, and may be negative. The split
// rounds down rather than towards zero, so d stays within 0..6: degree -1 gives octave -1 and d =
// 6, which is tonic - 12 + 10, the tone just below the tonic.
float scaleNote(float tonic, int degree) {
  int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  int d = degree - oct * 7;
  return tonic + oct * 12 + kMinor[d];
}

// Octaves are ignored: the distance is taken modulo 12, so an A in one octave matches an A in
// another. Notes here are whole semitones, which makes the 0.5 margin ample.
bool inChord(float midi, const std::vector<float>& ch) {
  for (float c : ch)
    if (std::fmod(std::fabs(midi - c), 12.f) < 0.5f) return true;
  return false;
}

// chordsPerBar needs at least one chord. Each random draw moves the generator on, so changing one
// onset in the rhythm can alter the pitches after it as well.
Phrase makePhrase(float tonic, const std::vector<std::vector<float>>& chordsPerBar, const char* rhythm, uint32_t seed,
                  int startDegree) {
  Noise rnd(seed);
  Phrase p;
  int len = int(std::strlen(rhythm));
  // A draw of 1 would give 4 here, and the final % 4 folds it back to 0.
  int shape = int((rnd.next() * 0.5f + 0.5f) * 4) % 4;
  // u is the position in the phrase from 0 to 1; the result is an offset in scale degrees from
  // startDegree.
  auto contour = [&](float u) {
    switch (shape) {
      case 0: return 4.5f * std::sin(u * kPi) - 1.f;         // arch
      case 1: return -2.f + 6.f * u;                          // rise
      case 2: return 3.f - 6.f * u;                           // fall
      default: return 3.f * std::sin(u * 2 * kPi + 0.5f);      // wave
    }
  };
  int degree = startDegree, repeats = 0;
  float last = -1;
  for (int s = 0; s < len; s++) {
    if (rhythm[s] != 'x') continue;
    int l = 1;
    while (s + l < len && rhythm[s + l] == '-') l++;
    // Sixteen steps make a bar. A rhythm longer than the chord list goes on with the last chord.
    const auto& ch = chordsPerBar[std::min<std::size_t>(s / 16, chordsPerBar.size() - 1)];
    float target = startDegree + contour(float(s) / len) + rnd.next() * 0.8f;
    int next = degree;
    // On a beat, the chord tones within four degrees of the target compete on cost: distance to
    // the target, 0.35 for each degree of leap from the previous note, and 5 for a pitch already
    // struck twice. If no chord tone lies in the window, the previous degree stays.
    if (s % 4 == 0) {
      float best = 1e9f;
      for (int d = int(target) - 4; d <= int(target) + 4; d++) {
        float m = scaleNote(tonic, d);
        if (!inChord(m, ch)) continue;
        float cost = std::fabs(d - target) + 0.35f * std::abs(d - degree) + (m == last && repeats >= 1 ? 5.f : 0.f);
        if (cost < best) best = cost, next = d;
      }
    } else {
      // Off the beat the line steps towards the target, and picks a side at random when it is
      // within half a degree. From degree 7 with target 9.2 it goes up to 8, or to 9 on a draw
      // above 0.75. It moves by at least one degree, so repeats arise only on beats.
      int dir = target > degree + 0.5f ? 1 : target < degree - 0.5f ? -1 : (rnd.next() < 0 ? -1 : 1);
      next = degree + dir * (rnd.next() > 0.75f ? 2 : 1);
    }
    float m = scaleNote(tonic, next);
    // Exact comparison works because both values come from scaleNote with whole-number offsets.
    repeats = m == last ? repeats + 1 : 0;
    last = m;
    degree = next;
    p.notes.push_back({s, l, m});
  }
  return p;
}

// Collects a whole track before mixing: the bar methods place rendered notes on one bus per
// instrument group, and writeSong then processes and mixes the buses. Positions are absolute, so
// calls may come in any bar order.
struct Arranger {
  // Must stay declared before the buses, which are built from it in declaration order.
  Song song;
  Bus drums, bass, chords, lead, fx;
  // Sample positions of the kicks placed by drumBar; writeSong uses them to duck the chords and
  // bass.
  std::vector<std::size_t> kicks;
  explicit Arranger(Song s) : song(s), drums(song), bass(song), chords(song), lead(song), fx(song) {}
  int rate() const { return song.synthRate; }
  // Converts sixteenth steps to seconds; fractions of a step are allowed.
  float secs(float steps) const { return steps * song.stepSeconds; }

  // One bar of drums from 16-step patterns ('x' hit, 'o' accent, '.' rest).
  void drumBar(int bar, const char* k, const char* sn, const char* h, const char* oh, const char* cl = nullptr) {
    // The drum sounds are rendered once and shared between calls and arrangers. They are rendered
    // anew when the synthesis rate changes, since samples made for one rate would sound at another
    // pitch in the next.
    static std::vector<float> K, S, H, OH, C;
    static int cached = 0;
    if (cached != rate()) {
      K = kick(rate());
      S = snare(rate());
      H = hat(rate(), false);
      OH = hat(rate(), true);
      C = clap(rate());
      cached = rate();
    }
    for (int s = 0; s < 16; s++) {
      double st = bar * 16 + s;
      // a slight swing on the off-sixteenths
      double sw = (s % 2) ? 0.08 : 0.0;
      // A null pattern leaves that drum out for the bar. A pattern that is given needs 16
      // characters, as steps are read without a length check.
      if (k && k[s] != '.') {
        drums.put(K, song.at(st), k[s] == 'o' ? 1.f : 0.8f, 0);
        kicks.push_back(song.at(st));
      }
      if (sn && sn[s] != '.') drums.put(S, song.at(st), sn[s] == 'o' ? 0.7f : 0.35f, 0.05f);
      if (h && h[s] != '.') drums.put(H, song.at(st + sw), h[s] == 'o' ? 0.45f : 0.25f, 0.3f);
      if (oh && oh[s] != '.') drums.put(OH, song.at(st + sw), 0.3f, -0.25f);
      if (cl && cl[s] != '.') drums.put(C, song.at(st), 0.55f, -0.05f);
    }
  }

  // Pattern letters choose the interval above the root: 'o' an octave, '5' a fifth, '3' a minor
  // third, '7' a minor seventh, other letters the root itself. Dashes lengthen the note before
  // them, so "x--" lasts three steps, but a note cannot be held over the bar line.
  void bassLine(int bar, float root, const char* pattern, float cutoff, float res, float env, float gain = 1.f) {
    for (int s = 0; s < 16; s++) {
      char c = pattern[s];
      if (c == '.' || c == '-') continue;
      int l = 1;
      while (s + l < 16 && pattern[s + l] == '-') l++;
      float note = root + (c == 'o' ? 12.f : c == '5' ? 7.f : c == '3' ? 3.f : c == '7' ? 10.f : 0.f);
      // Sounding for 92% of the length leaves a small gap before the next note. The seq:: prefix
      // is needed because the member bus has the same name as the instrument.
      bass.put(seq::bass(rate(), noteHz(note), secs(float(l)) * 0.92f, cutoff, res, env), song.at(bar * 16 + s), 0.55f * gain, 0);
    }
  }

  // Notes are spread from left to right in list order: four of them sit at -0.5, -0.17, 0.16 and
  // 0.49.
  void padChord(int bar, const std::vector<float>& notes, float bars, float bright, float gain = 1.f) {
    int i = 0;
    for (float n : notes) {
      chords.put(pad(rate(), noteHz(n), secs(bars * 16), bright), song.at(bar * 16), 0.35f * gain, -0.5f + i * 0.33f);
      i++;
    }
  }

  // Three notes land left, centre and right at -0.3, 0 and 0.3; len is in steps.
  void stabChord(int bar, int step, const std::vector<float>& notes, float len, float gain = 1.f) {
    int i = 0;
    for (float n : notes) {
      chords.put(stab(rate(), noteHz(n), secs(len)), song.at(bar * 16 + step), 0.22f * gain, -0.3f + i * 0.3f);
      i++;
    }
  }

  // Digits index the chord notes, and an index past the end wraps round an octave higher. With
  // three notes, '4' plays notes[1] + 12. notes must not be empty.
  void arpBar(int bar, const std::vector<float>& notes, const char* order, float bright, float gain = 1.f) {
    for (int s = 0; s < 16; s++) {
      if (order[s] == '.') continue;
      int idx = order[s] - '0';
      float n = notes[std::size_t(idx) % notes.size()] + 12.f * (std::size_t(idx) / notes.size());
      lead.put(pluckSynth(rate(), noteHz(n), secs(1), bright), song.at(bar * 16 + s), 0.3f * gain, s % 2 ? 0.35f : -0.35f);
    }
  }

  // Steps count from the start of the given bar and may run past it. The phrases here are 32 steps
  // long, so callers start them on every second bar to avoid overlap.
  void melody(int bar, const Phrase& p, float transpose, float bright, float gain = 1.f, bool bells = false) {
    for (const auto& n : p.notes) {
      auto v = bells ? bell(rate(), noteHz(n.midi + transpose), secs(float(n.length)))
                     : seq::lead(rate(), noteHz(n.midi + transpose), secs(float(n.length)) * 0.9f, bright);
      lead.put(v, song.at(bar * 16 + n.step), (bells ? 0.35f : 0.3f) * gain, 0.1f);
    }
  }

  // The sweep ends where bar + bars begins, so it is started that many bars ahead of the change it
  // leads into.
  void rise(int bar, float bars, float gain = 1.f) { fx.put(riser(rate(), secs(bars * 16)), song.at(bar * 16), 0.35f * gain, 0); }
};

// Runs once, after the last bar has been placed: ducking needs the full kick list. Ducking comes
// before the delays, so the echoes are not pushed down by the kick themselves.
void writeSong(Arranger& a, const std::string& path) {
  a.chords.duck(a.kicks, 0.55f, a.secs(3));
  a.bass.duck(a.kicks, 0.35f, a.secs(2));
  a.lead.delay(a.secs(3), 0.38f, 0.45f);
  a.chords.delay(a.secs(6), 0.25f, 0.3f);
  // The gains pair up with the buses by position, so both lists must keep the same order.
  Buffer out = master({&a.drums, &a.bass, &a.chords, &a.lead, &a.fx}, {1.0f, 0.9f, 0.7f, 0.75f, 0.6f});
  // Only the rate label changes; the samples are not resampled.
  out.rate = 44100;  // played back slowed down by the game
  writeOgg(path, out, 0.4f);
}

// ---------------------------------------------------------------- menu theme
// Dreamy A-minor theme, 24 bars; heard at quarter speed.
void menuTheme(const std::string& out) {
  Arranger a(Song(0.25f, 13.6f, 24));
  const float prog[8] = {57, 53, 48, 55, 57, 53, 55, 52};  // Am F C G Am F G Em
  const bool major[8] = {false, true, true, true, false, true, true, false};
  // Chords repeat every eight bars.
  auto chordAt = [&](int bar) { return chord(prog[bar % 8], major[bar % 8] ? "M" : "m"); };
  Phrase pa = makePhrase(69, {chordAt(0), chordAt(1)}, "x-.x..x-x-..x-x.x--.x.x-x--.....", 7, 7);
  Phrase pb = makePhrase(69, {chordAt(2), chordAt(3)}, "x.x.x-..x-x.x---x-.x.xx-x-------", 11, 9);
  for (int bar = 0; bar < 24; bar++) {
    auto ch = chordAt(bar);
    float root = prog[bar % 8] - 12;
    a.padChord(bar, {ch[0], ch[1], ch[2], ch[0] + 12}, 1, 0.5f);
    a.arpBar(bar, {ch[0] + 12, ch[1] + 12, ch[2] + 12}, "0.1.2.3.2.1.2.4.", 0.35f, bar < 8 ? 0.7f : 0.5f);
    if (bar >= 4)
      a.drumBar(bar, "x.......x.......", bar >= 8 ? "....x.......x..." : nullptr, bar >= 8 ? "..x...x...x...x." : nullptr, nullptr);
    if (bar >= 8) a.bassLine(bar, root, "x--.....x-.x5-..", 500, 1.0f, 0.6f);
    // Bars 8, 12 and 16 start pa; bars 10, 14 and 18 start pb. The last one ends with bar 19, just
    // before the bells take over.
    if (bar >= 8 && bar < 20 && (bar - 8) % 2 == 0) a.melody(bar, ((bar - 8) / 2) % 2 ? pb : pa, 0, 0.5f);
    if (bar >= 20 && bar % 2 == 0) a.melody(bar, pa, 12, 0.5f, 0.8f, true);
  }
  // Fills the last two bars, leading back into the start of the loop.
  a.rise(22, 2, 0.5f);
  writeSong(a, out + "/sounds/music.ogg");
}

// ---------------------------------------------------------------- rave
// Early-waves rave in E minor with hoover-ish stabs, a piano-bell break and a
// soaring lead; 104 bars, heard at a third of the file's speed.
void raveTrack(const std::string& out) {
  Arranger a(Song(0.33f, 62.3f, 104));
  const float prog[4] = {52, 48, 55, 50};  // Em C G D
  const bool major[4] = {false, true, true, true};
  auto chordAt = [&](int bar) { return chord(prog[bar % 4] + 12, major[bar % 4] ? "M" : "m"); };
  Phrase pa = makePhrase(76, {chordAt(0), chordAt(1)}, "x-x-x.x-..x-x.x-x-x-x.x-x---....", 21, 7);
  Phrase pb = makePhrase(76, {chordAt(2), chordAt(3)}, "x.xx.x.xx-x-x.x.x---x-x-x-------", 23, 9);
  Phrase pc = makePhrase(76, {chordAt(0), chordAt(1)}, "x---x-x-x---x.x.x-------x-x-x-x-", 29, 11);
  for (int bar = 0; bar < 104; bar++) {
    auto ch = chordAt(bar);
    float root = prog[bar % 4] - 12;
    bool intro = bar < 8, breakdown = bar >= 40 && bar < 48, drumsOnly = bar >= 72 && bar < 80;
    // The drums-only stretch counts as full, so the bass keeps playing there, with a busier
    // pattern and stronger resonance.
    bool full = !intro && !breakdown;
    if (!breakdown) {
      const char* hats = bar < 4 ? nullptr : "..x...x...x...x.";
      // Every eighth bar adds two kicks at its end as a fill. The clap joins on odd bars from 24
      // on.
      a.drumBar(bar, bar % 8 == 7 ? "x...x...x...x.xx" : "x...x...x...x...", bar >= 8 ? "....o.......o..." : nullptr, hats,
                bar >= 16 ? "..x...x...x...x." : nullptr, bar >= 24 && bar % 2 ? "............x..." : nullptr);
    }
    if (full) a.bassLine(bar, root, drumsOnly ? "..x...x-..x.o-x." : "..x...x...x...o.", 700, drumsOnly ? 3.5f : 1.4f, drumsOnly ? 1.0f : 0.5f);
    if (!drumsOnly) {
      if (breakdown) {
        a.padChord(bar, {ch[0], ch[1], ch[2]}, 1, 0.6f, 1.1f);
        if (bar % 2 == 0) a.melody(bar, pc, 0, 0.5f, 0.9f, true);
      } else if (bar >= 8) {
        a.stabChord(bar, 0, ch, 2, intro ? 0.5f : 0.9f);
        a.stabChord(bar, 6, ch, 1, 0.6f);
        a.stabChord(bar, 10, ch, 2, 0.7f);
      } else {
        a.stabChord(bar, 0, ch, 4, 0.4f);
      }
      if (bar >= 16 && !breakdown) a.arpBar(bar, {ch[0] + 12, ch[1] + 12, ch[2] + 12}, "0.12.01.2.10.21.", 0.6f, 0.5f);
    }
    bool leadA = (bar >= 24 && bar < 40) || (bar >= 80 && bar < 96);
    bool leadB = (bar >= 48 && bar < 72) || (bar >= 96 && bar < 104);
    if ((leadA || leadB) && bar % 2 == 0) {
      // The parity of bar / 2 follows the four-bar progression: bar 24 takes pa over Em and C, bar
      // 26 takes pb over G and D, the chords each was composed on.
      const Phrase& p = leadA ? ((bar / 2) % 2 ? pb : pa) : ((bar / 2) % 2 ? pc : pa);
      a.melody(bar, p, leadB ? 12.f : 0.f, 0.7f, 0.9f);
    }
  }
  a.rise(46, 2);
  a.rise(78, 2, 0.7f);
  a.rise(102, 2, 0.6f);
  writeSong(a, out + "/sounds/rave.ogg");
}

// ---------------------------------------------------------------- techno
// Later-waves techno in D minor: driving kick, acid bass, dark stabs and a
// hypnotic pluck line; 64 bars, heard at half the file's speed.
void technoTrack(const std::string& out) {
  Arranger a(Song(0.5f, 65.3f, 64));
  const float prog[4] = {50, 50, 46, 48};  // Dm Dm Bb C
  const bool major[4] = {false, false, true, true};
  auto chordAt = [&](int bar) { return chord(prog[bar % 4] + 12, major[bar % 4] ? "M" : "m"); };
  Phrase pa = makePhrase(74, {chordAt(0), chordAt(1)}, "x.x.x..x.x..x.x.x.x..x.xx.x.x...", 41, 7);
  Phrase pb = makePhrase(74, {chordAt(2), chordAt(3)}, "x--.x--.x-x-x...x--.x--.x-x-x-x-", 43, 9);
  // One pattern for each bar of the progression.
  const char* acid[4] = {"xox.x.xo.x5.x.ox", "x.xox.x.xo.x3.xo", "xox.x.xo.x5.x.ox", "x.x5x.7.xo.x5xo."};
  for (int bar = 0; bar < 64; bar++) {
    auto ch = chordAt(bar);
    float root = prog[bar % 4] - 12;
    bool breakdown = bar >= 32 && bar < 40;
    // The breakdown has no drums for four bars, then hats alone in bars 36 and 37, then kicks as
    // well in 38 and 39.
    if (!breakdown)
      a.drumBar(bar, "o...o...o...o...", bar >= 16 ? "....x.......x..." : nullptr, "..x...x...x...xx",
                bar >= 8 ? "..x...x...x...x." : nullptr, bar >= 16 ? "....x.......x..." : nullptr);
    else if (bar >= 36)
      a.drumBar(bar, bar >= 38 ? "x...x...x...x.x." : nullptr, nullptr, "x.x.x.x.x.x.x.x.", nullptr);
    if (bar >= 8 && !breakdown) {
      // The cutoff swings between 250 and 1150 over about 18 bars, so the four-bar pattern keeps
      // changing colour. At bar 8 it is about 851.
      float sweep = 250 + 900 * (0.5f + 0.5f * std::sin(bar * 0.35f));
      a.bassLine(bar, root + 12, acid[bar % 4], sweep, 4.5f, 1.2f, 0.8f);
    }
    if (bar >= 16 && !breakdown) {
      a.stabChord(bar, 3, ch, 1, 0.5f);
      a.stabChord(bar, 11, ch, 1, 0.4f);
    }
    if (breakdown || bar < 8) a.padChord(bar, {ch[0] - 12, ch[0], ch[1], ch[2]}, 1, 0.45f, breakdown ? 1.2f : 0.6f);
    if (bar >= 24 && !breakdown) a.arpBar(bar, {ch[0] + 12, ch[1] + 12, ch[2] + 12}, "0.2.1.20.2.1.2.3", 0.55f, 0.55f);
    if (bar >= 40 && bar % 2 == 0) a.melody(bar, ((bar - 40) / 2) % 2 ? pb : pa, 0, 0.6f, 0.8f);
    if (breakdown && bar % 2 == 0) a.melody(bar, pb, 12, 0.4f, 0.8f, true);
  }
  a.rise(38, 2);
  a.rise(62, 2, 0.6f);
  writeSong(a, out + "/sounds/techno.ogg");
}

}  // namespace

// One run writes one track; a missing argument or an unknown track name returns 2.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_music OUTDIR menu|rave|techno\n");
    return 2;
  }
  std::string out = argv[1], which = argv[2];
  if (which == "menu")
    menuTheme(out);
  else if (which == "rave")
    raveTrack(out);
  else if (which == "techno")
    technoTrack(out);
  else {
    std::fprintf(stderr, "make_music: unknown track %s\n", which.c_str());
    return 2;
  }
  return 0;
}
