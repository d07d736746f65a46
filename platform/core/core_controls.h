// Knobs and read-outs of the platform core that the game never uses: tests
// and benchmarks reach the mixer's and the HTTP client's insides through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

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
using ::set_http_time_limits;  // the platform's operation, under the core's name too
struct HttpTimeLimits {
  long connectMs = 0, totalMs = 0;
};
HttpTimeLimits http_time_limits();  // the limits in force
constexpr std::size_t kHttpBodyCap = 1u << 20;

// ---------------------------------------------------------------- files
// The most a text file read takes; the rest of a longer file is not read.
// The game's files are a few short lines, so only a damaged or foreign file
// ever reaches it.
constexpr std::size_t kTextFileCap = 1u << 20;
// Called with the path of a write's temporary file in the moment between its
// making and its locking, when another copy's clean-up could take it away;
// tests stand such a clean-up there. nullptr: none.
void set_temp_file_made_hook(void (*hook)(const std::string& temp));
// Stands in for the home folder of the password database, which the settings
// folder falls back on ("" asks the database again; a path that is not
// absolute stands for an account with no home).
void set_account_home(const std::string& dir);

}  // namespace core
