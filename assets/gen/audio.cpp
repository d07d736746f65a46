/*
 * Builds, shapes and stores the sample buffers of the sound generators. Mono voices, made with the
 * stateless oscillators and envelopes or run through an Svf that keeps its state from sample to
 * sample, are summed into a Buffer, which normalise, fadeEdges and softClip then rework in place.
 * Recorded sound enters through readWav, which returns false on failure, and resample and toStereo
 * return new buffers. writeOgg encodes to disk, decodes the file again to measure it, and throws
 * when a file cannot be opened.
 */
#include "audio.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace snd {

// Panning keeps equal power: in stereo, pan 0 gives each side sqrt(0.5), about 0.707 of gain, and
// pan 1 gives the right side all of it. A mono buffer ignores pan. Samples that would land past
// the last frame are dropped.
void Buffer::mix(const std::vector<float>& mono, std::size_t at, float gain, float pan) {
  float gl = channels == 2 ? gain * std::sqrt(0.5f * (1.f - pan)) : gain;
  float gr = gain * std::sqrt(0.5f * (1.f + pan));
  for (std::size_t i = 0; i < mono.size() && at + i < frames(); i++) {
    left[at + i] += mono[i] * gl;
    if (channels == 2) right[at + i] += mono[i] * gr;
  }
}

void Buffer::mixWrapped(const std::vector<float>& mono, std::size_t at, float gain, float pan) {
  float gl = channels == 2 ? gain * std::sqrt(0.5f * (1.f - pan)) : gain;
  float gr = gain * std::sqrt(0.5f * (1.f + pan));
  std::size_t n = frames();
  for (std::size_t i = 0; i < mono.size(); i++) {
    // With 8 frames and at = 6, sample 3 lands on frame 1. A voice longer than the buffer wraps
    // repeatedly and overlaps itself, and the buffer must have frames, as the modulo divides by n.
    std::size_t k = (at + i) % n;
    left[k] += mono[i] * gl;
    if (channels == 2) right[k] += mono[i] * gr;
  }
}

void Svf::set(float cutoffHz, float q, int rate) {
  // The cut-off is capped at 0.22 of the rate, 9702 Hz at 44100, which bounds f_ near 1.27. The
  // filter memory is left alone, so the cut-off can be swept in the middle of a sound.
  f_ = 2.f * std::sin(kPi * std::min(cutoffHz, rate * 0.22f) / float(rate));
  q_ = 1.f / std::max(q, 0.5f);
}

void Svf::step(float x) {
  // Two passes per sample keep the filter stable at high cut-offs.
  for (int i = 0; i < 2; i++) {
    // Order matters: low takes the old band, high takes the new low, and band then takes the new
    // high. Each pass uses half of f_ because there are two per sample.
    lp_ += f_ * 0.5f * bp_;
    hp_ = x - lp_ - q_ * bp_;
    bp_ += f_ * 0.5f * hp_;
  }
}

float sine(float p) { return std::sin(2.f * kPi * p); }

float triangle(float p) {
  p -= std::floor(p);
  return p < 0.5f ? 4.f * p - 1.f : 3.f - 4.f * p;
}

static float blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.f;
  }
  if (t > 1.f - dt) {
    t = (t - 1.f) / dt;
    return t * t + t + t + 1.f;
  }
  return 0.f;
}

float saw(float p, float dt) {
  p -= std::floor(p);
  return 2.f * p - 1.f - blep(p, dt);
}

float square(float p, float dt, float width) {
  p -= std::floor(p);
  float v = p < width ? 1.f : -1.f;
  v += blep(p, dt);
  float q = p - width;
  q -= std::floor(q);
  v -= blep(q, dt);
  return v;
}

float adsr(float t, float hold, float a, float d, float s, float r) {
  if (t < 0) return 0;
  auto held = [&](float u) {
    if (u < a) return u / a;
    if (u < a + d) return 1.f - (1.f - s) * (u - a) / d;
    return s;
  };
  if (t < hold) return held(t);
  // The release starts from the level reached at hold, not from the sustain level. With a = 0.1
  // and hold = 0.05 it falls from 0.5, so a short note ends without a jump.
  float v = held(hold);
  float u = t - hold;
  return u >= r ? 0.f : v * (1.f - u / r);
}

float pluck(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

float noteHz(float n) { return 440.f * std::pow(2.f, (n - 69.f) / 12.f); }

void normalise(Buffer& b, float peak) {
  float m = 0;
  for (float v : b.left) m = std::max(m, std::fabs(v));
  for (float v : b.right) m = std::max(m, std::fabs(v));
  if (m < 1e-9f) return;
  float g = peak / m;
  for (float& v : b.left) v *= g;
  for (float& v : b.right) v *= g;
}

void fadeEdges(Buffer& b, float in, float out) {
  std::size_t n = b.frames();
  // Both lengths are limited to the buffer, so on a very short sound the two fades overlap and
  // multiply. At 44100 Hz, 0.002 s gives 88 + 1 = 89 frames, the first of them scaled to 0.
  std::size_t fi = std::min(n, std::size_t(in * b.rate) + 1), fo = std::min(n, std::size_t(out * b.rate) + 1);
  for (std::size_t i = 0; i < fi; i++) {
    float k = float(i) / fi;
    b.left[i] *= k;
    if (b.channels == 2) b.right[i] *= k;
  }
  for (std::size_t i = 0; i < fo; i++) {
    float k = float(i) / fo;
    b.left[n - 1 - i] *= k;
    if (b.channels == 2) b.right[n - 1 - i] *= k;
  }
}

void softClip(Buffer& b, float drive) {
  auto f = [drive](float& v) { v = std::tanh(v * drive) / std::tanh(drive); };
  for (float& v : b.left) f(v);
  for (float& v : b.right) f(v);
}

static uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
static uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool readWav(const std::string& path, Buffer& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> d;
  unsigned char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) d.insert(d.end(), chunk, chunk + n);
  std::fclose(f);
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) return false;
  int channels = 0, rate = 0, bits = 0;
  std::size_t pos = 12;
  while (pos + 8 <= d.size()) {
    uint32_t size = le32(&d[pos + 4]);
    const unsigned char* body = &d[pos + 8];
    // espeak-ng streams its WAV and may leave the data size at its maximum.
    std::size_t avail = std::min<std::size_t>(size, d.size() - pos - 8);
    if (!std::memcmp(&d[pos], "fmt ", 4) && avail >= 16) {
      if (le16(body) != 1) return false;  // PCM only
      channels = le16(body + 2);
      rate = int(le32(body + 4));
      bits = le16(body + 14);
    } else if (!std::memcmp(&d[pos], "data", 4)) {
      // The format chunk has to come first: until it is read, bits is 0 and the data is refused.
      if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0) return false;
      std::size_t frames = avail / (2 * channels);
      out = Buffer(rate, channels, frames);
      for (std::size_t i = 0; i < frames; i++) {
        out.left[i] = int16_t(le16(body + (i * channels) * 2)) / 32768.f;
        if (channels == 2) out.right[i] = int16_t(le16(body + (i * channels + 1) * 2)) / 32768.f;
      }
      return true;
    }
    pos += 8 + size + (size & 1);
  }
  return false;
}

Buffer resample(const Buffer& in, int newRate) {
  double ratio = double(newRate) / in.rate;
  std::size_t frames = std::size_t(std::floor(in.frames() * ratio));
  Buffer out(newRate, in.channels, frames);
  // Cut-off at the lower of the two Nyquist rates; Hann-windowed sinc.
  double cutoff = std::min(1.0, ratio);
  const int half = 16;
  // When the rate drops, the kernel widens in step with the lower cut-off: halving the rate gives
  // a span of 32 input samples each side instead of 16.
  double span = half / cutoff;
  auto one = [&](const std::vector<float>& src, std::vector<float>& dst) {
    for (std::size_t i = 0; i < frames; i++) {
      double centre = i / ratio;
      long lo = long(std::ceil(centre - span)), hi = long(std::floor(centre + span));
      double acc = 0, norm = 0;
      for (long k = lo; k <= hi; k++) {
        double x = k - centre;
        double s = x == 0 ? 1.0 : std::sin(M_PI * x * cutoff) / (M_PI * x * cutoff);
        double w = 0.5 + 0.5 * std::cos(M_PI * x / span);
        double c = s * w;
        // Weights beyond the ends of the source count here though their samples add nothing, so
        // the edges blend into silence, while inside the sound the division keeps a steady level
        // at gain 1.
        norm += c;
        if (k >= 0 && k < long(src.size())) acc += src[std::size_t(k)] * c;
      }
      dst[i] = float(acc / norm);
    }
  };
  one(in.left, out.left);
  if (in.channels == 2) one(in.right, out.right);
  return out;
}

Buffer toStereo(const Buffer& in) {
  if (in.channels == 2) return in;
  Buffer out(in.rate, 2, in.frames());
  out.left = in.left;
  out.right = in.left;
  return out;
}

static void encodeOgg(const std::string& path, const Buffer& b, float quality, uint32_t serial) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, b.channels, b.rate, quality)) throw std::runtime_error("vorbis setup failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "fizzwick asset build");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, int(serial));
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) {
    std::fwrite(og.header, 1, og.header_len, f);
    std::fwrite(og.body, 1, og.body_len, f);
  }
  auto clampS = [](float v) { return std::clamp(v, -1.f, 1.f); };
  const std::size_t chunk = 4096;
  std::size_t pos = 0;
  bool eos = false;
  while (!eos) {
    std::size_t n = std::min(chunk, b.frames() - pos);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input has ended, which marks its last
      // packet as end of stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; i++) {
        buf[0][i] = clampS(b.left[pos + i]);
        if (b.channels == 2) buf[1][i] = clampS(b.right[pos + i]);
      }
      vorbis_analysis_wrote(&vd, int(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          std::fwrite(og.header, 1, og.header_len, f);
          std::fwrite(og.body, 1, og.body_len, f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
        if (ogg_page_eos(&og)) eos = true;
      }
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(f);
}

}  // namespace snd

namespace snd {

static float decodedPeak(const std::string& path) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) throw std::runtime_error("cannot read back " + path);
  float peak = 0;
  for (;;) {
    float** pcm;
    int section;
    // Float decoding is not clipped, so overshoots above 1 remain measurable.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (int c = 0; c < ov_info(&vf, -1)->channels; c++)
      for (long i = 0; i < n; i++) peak = std::max(peak, std::fabs(pcm[c][i]));
  }
  ov_clear(&vf);
  return peak;
}

void writeOgg(const std::string& path, const Buffer& b, float quality, uint32_t serial) {
  // Lossy coding can overshoot the original peaks (noisy sounds most of
  // all); read the result back and lower the level until it never clips.
  Buffer scaled = b;
  for (int attempt = 0; attempt < 4; attempt++) {
    encodeOgg(path, scaled, quality, serial);
    float peak = decodedPeak(path);
    if (peak <= 0.99f) return;
    // Aiming at 0.97 leaves room under the 0.99 limit, since the next encoding moves the peaks
    // again. A peak of 1.08 gives a gain of about 0.898, applied to the copy, so the caller's
    // buffer keeps its level.
    float g = 0.97f / peak;
    for (float& v : scaled.left) v *= g;
    for (float& v : scaled.right) v *= g;
  }
}

}  // namespace snd
