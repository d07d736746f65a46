// The software mixer: sounds decoded whole, channels with a volume and a
// speed factor, voices resampled by linear interpolation to 44,100 Hz stereo.
//
// Threads: the main thread changes channels, the audio thread runs
// mixer_render. Both take one mutex, the audio thread for one buffer at a
// time and the main thread for a few assignments. mixer_render never
// allocates or frees: a finished voice is only marked free.
//
// A channel handle stays valid for the run, but a channel that has no sound
// and the default volume and rate is kept as no record at all (it reads the
// same as a missing one), so playing sounds on fresh channels forever leaks
// nothing.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
struct Sound {
  std::vector<int16_t> pcm;  // interleaved
  int channels = 1;
  int rate = core::kMixRate;
  bool loops = false;
  uint64_t frames = 0;
};

struct Voice {
  const Sound* sound = nullptr;  // nullptr: free
  int owner = 0;                 // channel handle
  uint64_t pos = 0;              // source frames, 32.32 fixed point
  uint64_t step = 0;             // source frames per output frame, 32.32
  float volume = 1;
  bool paused = false;
};

struct Channel {
  float volume = 1, rate = 1;
  int voice = -1;
};

constexpr float kMaxVolume = 2.0f;
constexpr float kMaxRate = 64.0f;
constexpr int kChunk = 256;

std::mutex mix_mutex;
// Main thread; never freed, not even at exit: the audio thread may still be
// mixing them while the static destructors run.
std::vector<std::unique_ptr<Sound>>& sounds = *new std::vector<std::unique_ptr<Sound>>;
std::array<Voice, core::kMaxVoices> voices;
std::unordered_map<int, Channel> channels;   // only non-default channels
int next_channel = 1;

const Sound* sound_of(int handle) {
  if (handle <= 0 || handle > static_cast<int>(sounds.size())) return nullptr;
  return sounds[static_cast<std::size_t>(handle - 1)].get();
}

uint64_t step_for(const Sound* s, float rate) {
  double ratio = static_cast<double>(s->rate) * rate / core::kMixRate;
  return static_cast<uint64_t>(std::llround(ratio * 4294967296.0));
}

// The voice a channel holds, or -1 (it may have finished on the audio thread).
int voice_of(int handle, const Channel& ch) {
  if (ch.voice < 0) return -1;
  const Voice& v = voices[static_cast<std::size_t>(ch.voice)];
  return v.sound && v.owner == handle ? ch.voice : -1;
}

bool issued(int handle) { return handle > 0 && handle < next_channel; }

void forget_idle_channels() {
  for (auto it = channels.begin(); it != channels.end();) {
    const Channel& ch = it->second;
    if (voice_of(it->first, ch) < 0 && ch.volume == 1.0f && ch.rate == 1.0f)
      it = channels.erase(it);
    else
      ++it;
  }
}

int new_channel_handle() {
  if (next_channel == INT_MAX) return 0;
  // Idle records are dropped in batches, so the table stays about as large
  // as the number of voices plus the channels with their own settings.
  if (channels.size() > 2 * core::kMaxVoices) forget_idle_channels();
  return next_channel++;
}

void release(int handle, Channel& ch) {
  int v = voice_of(handle, ch);
  if (v >= 0) voices[static_cast<std::size_t>(v)] = Voice{};
  ch.voice = -1;
}

void drop_if_idle(int handle) {
  auto it = channels.find(handle);
  if (it != channels.end() && voice_of(handle, it->second) < 0 && it->second.volume == 1.0f &&
      it->second.rate == 1.0f)
    channels.erase(it);
}

// Plays s on the channel; the lock is held.
void start(int handle, const Sound* s) {
  Channel& ch = channels[handle];
  int v = voice_of(handle, ch);
  if (v < 0) {
    for (int i = 0; i < core::kMaxVoices; ++i)
      if (!voices[static_cast<std::size_t>(i)].sound) {
        v = i;
        break;
      }
  }
  if (v < 0) {  // every voice busy: the sound is dropped
    ch.voice = -1;
    drop_if_idle(handle);
    return;
  }
  Voice& voice = voices[static_cast<std::size_t>(v)];
  voice = Voice{};
  voice.sound = s;
  voice.owner = handle;
  voice.step = step_for(s, ch.rate);
  voice.volume = ch.volume;
  ch.voice = v;
}

inline float sample_at(const Sound* s, uint64_t frame, int side) {
  return static_cast<float>(s->pcm[frame * static_cast<uint64_t>(s->channels) +
                                   static_cast<uint64_t>(s->channels == 2 ? side : 0)]);
}

constexpr float kFracScale = 1.0f / 4294967296.0f;

// The common stretch: both interpolation points inside the sound, no checks.
template <int Channels>
void mix_run(const int16_t* pcm, uint64_t& posRef, uint64_t step, float volume, float* acc, int n) {
  uint64_t pos = posRef;
  for (int i = 0; i < n; ++i) {
    const uint64_t idx = pos >> 32;
    // 24 bits of the fraction convert faster than 32 and are plenty.
    const float frac = static_cast<float>(static_cast<int32_t>((pos & 0xFFFFFFFFu) >> 8)) * (1.0f / 16777216.0f);
    const int16_t* p = pcm + idx * Channels;
    const float l = p[0] + (p[Channels] - p[0]) * frac;
    if constexpr (Channels == 2) {
      const float r = p[1] + (p[3] - p[1]) * frac;
      acc[2 * i] += l * volume;
      acc[2 * i + 1] += r * volume;
    } else {
      acc[2 * i] += l * volume;
      acc[2 * i + 1] += l * volume;
    }
    pos += step;
  }
  posRef = pos;
}

// One output frame anywhere in the sound, the last frame and the loop seam included.
void mix_one(Voice& v, float* acc) {
  const Sound* s = v.sound;
  const uint64_t idx = v.pos >> 32;
  const float frac = static_cast<float>(v.pos & 0xFFFFFFFFu) * kFracScale;
  uint64_t nxt = idx + 1;
  if (nxt >= s->frames) nxt = s->loops ? 0 : idx;
  const float l0 = sample_at(s, idx, 0), l1 = sample_at(s, nxt, 0);
  const float r0 = sample_at(s, idx, 1), r1 = sample_at(s, nxt, 1);
  acc[0] += (l0 + (l1 - l0) * frac) * v.volume;
  acc[1] += (r0 + (r1 - r0) * frac) * v.volume;
  v.pos += v.step;
}

// Adds up to `frames` output frames of the voice into acc; frees it at its end.
void mix_voice(Voice& v, float* acc, int frames) {
  const Sound* s = v.sound;
  const uint64_t end = s->frames << 32;
  const uint64_t safeEnd = (s->frames - 1) << 32;  // below it, idx + 1 is inside the sound
  int i = 0;
  while (i < frames) {
    if (v.pos >= end) {
      if (!s->loops) {
        v = Voice{};
        return;
      }
      v.pos %= end;
    }
    if (v.pos < safeEnd) {
      uint64_t k = static_cast<uint64_t>(frames - i);
      if (v.step > 0) k = std::min<uint64_t>(k, (safeEnd - v.pos + v.step - 1) / v.step);
      if (s->channels == 2)
        mix_run<2>(s->pcm.data(), v.pos, v.step, v.volume, acc + 2 * i, static_cast<int>(k));
      else
        mix_run<1>(s->pcm.data(), v.pos, v.step, v.volume, acc + 2 * i, static_cast<int>(k));
      i += static_cast<int>(k);
    } else {
      mix_one(v, acc + 2 * i);
      ++i;
    }
  }
  if (v.pos >= end && !s->loops) v = Voice{};
}

inline int16_t saturate(float x) {
  long r = std::lrint(x);
  return static_cast<int16_t>(std::clamp<long>(r, -32768, 32767));
}
}  // namespace

namespace core {
void mixer_render(int16_t* out, int frames) {
  float acc[2 * kChunk];
  std::lock_guard<std::mutex> lock(mix_mutex);
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    std::fill(acc, acc + 2 * n, 0.0f);
    for (Voice& v : voices)
      if (v.sound && !v.paused) mix_voice(v, acc, n);
    for (int i = 0; i < 2 * n; ++i) out[i] = saturate(acc[i]);
    out += 2 * n;
    frames -= n;
  }
}

int sound_add_pcm(std::vector<int16_t> pcm, int channelCount, int rate, bool loops) {
  if ((channelCount != 1 && channelCount != 2) || rate <= 0 || pcm.size() % static_cast<std::size_t>(channelCount))
    return 0;
  auto s = std::make_unique<Sound>();
  s->frames = pcm.size() / static_cast<std::size_t>(channelCount);
  s->pcm = std::move(pcm);
  s->channels = channelCount;
  s->rate = rate;
  s->loops = loops;
  std::lock_guard<std::mutex> lock(mix_mutex);
  sounds.push_back(std::move(s));
  return static_cast<int>(sounds.size());
}

bool sound_info(int sound, SoundInfo& out) {
  const Sound* s = sound_of(sound);
  if (!s) return false;
  out.channels = s->channels;
  out.rate = s->rate;
  out.loops = s->loops;
  out.pcm = &s->pcm;
  return true;
}

int mixer_active_voices() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  return static_cast<int>(std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.sound; }));
}

int mixer_channel_slots() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  forget_idle_channels();
  return static_cast<int>(channels.size());
}
}  // namespace core

int alloc_channel() {
  std::lock_guard<std::mutex> lock(mix_mutex);
  return new_channel_handle();
}

int play_sound(int sound, int channel) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  const Sound* s = sound_of(sound);
  if (!s) return 0;
  if (channel == 0) {
    channel = new_channel_handle();
    if (channel == 0) return 0;
  } else if (!issued(channel)) {
    return 0;
  }
  if (s->frames == 0) {  // nothing to hear, but the channel is replaced all the same
    if (auto it = channels.find(channel); it != channels.end()) release(channel, it->second);
    drop_if_idle(channel);
    return channel;
  }
  start(channel, s);
  return channel;
}

void stop_channel(int channel) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  auto it = channels.find(channel);
  if (it == channels.end()) return;
  release(channel, it->second);
  drop_if_idle(channel);
}

namespace {
void set_paused(int channel, bool paused) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  auto it = channels.find(channel);
  if (it == channels.end()) return;
  int v = voice_of(channel, it->second);
  if (v >= 0) voices[static_cast<std::size_t>(v)].paused = paused;
}
}  // namespace

void pause_channel(int channel) { set_paused(channel, true); }
void resume_channel(int channel) { set_paused(channel, false); }

void set_channel_volume(int channel, float volume) {
  if (!(volume >= 0.0f)) volume = 0.0f;  // NaN too
  volume = std::min(volume, kMaxVolume);
  std::lock_guard<std::mutex> lock(mix_mutex);
  if (!issued(channel)) return;
  Channel& ch = channels[channel];
  ch.volume = volume;
  int v = voice_of(channel, ch);
  if (v >= 0) voices[static_cast<std::size_t>(v)].volume = volume;
  drop_if_idle(channel);
}

void set_channel_rate(int channel, float rate) {
  if (!(rate >= 0.0f)) rate = 0.0f;
  rate = std::min(rate, kMaxRate);
  std::lock_guard<std::mutex> lock(mix_mutex);
  if (!issued(channel)) return;
  Channel& ch = channels[channel];
  ch.rate = rate;
  int v = voice_of(channel, ch);
  if (v >= 0) voices[static_cast<std::size_t>(v)].step = step_for(voices[static_cast<std::size_t>(v)].sound, rate);
  drop_if_idle(channel);
}

int channel_playing(int channel) {
  std::lock_guard<std::mutex> lock(mix_mutex);
  auto it = channels.find(channel);
  if (it == channels.end()) return 0;
  int v = voice_of(channel, it->second);
  return v >= 0 && !voices[static_cast<std::size_t>(v)].paused ? 1 : 0;
}
