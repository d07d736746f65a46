// Knobs and read-outs of the platform core that the game never uses: tests
// and benchmarks reach the mixer's and the HTTP client's insides through them.
#pragma once

#include <cstdint>
#include <vector>

namespace core {

// ---------------------------------------------------------------- sounds
// Adds a sound from interleaved 16-bit PCM (1 or 2 channels at any rate).
int sound_add_pcm(std::vector<int16_t> pcm, int channels, int rate, bool loops);
struct SoundInfo {
  int channels = 0;
  int rate = 0;
  bool loops = false;
  const std::vector<int16_t>* pcm = nullptr;  // interleaved
};
bool sound_info(int sound, SoundInfo& out);

// ---------------------------------------------------------------- mixer
constexpr int kMaxVoices = 128;
int mixer_active_voices();  // voices currently holding a sound
int mixer_channel_slots();  // channel records in use (allocated or sounding)

// ---------------------------------------------------------------- HTTP
// Time limits of every request in milliseconds (defaults 3000 and 8000).
void set_http_time_limits(long connectMs, long totalMs);
constexpr std::size_t kHttpBodyCap = 1u << 20;

}  // namespace core
