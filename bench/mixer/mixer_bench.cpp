// The mixer's cost: 32 looping voices at mixed source rates, each channel's
// speed changed every buffer, rendered in 512-frame buffers as the audio
// device asks for them. Prints the CPU time per second of audio as a share
// of one core (target: below 2 %).
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/core_controls.h"
#include "platform/platform.h"

namespace {
double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

std::vector<int16_t> tone(int frames, int channels, double cycles) {
  std::vector<int16_t> v;
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      v.push_back(static_cast<int16_t>(8000 * std::sin(6.283185307 * cycles * f / frames + c)));
  return v;
}
}  // namespace

int main() {
  constexpr int kVoices = 32;
  constexpr int kBuffer = 512;
  constexpr double kSeconds = 120.0;
  const int rates[] = {11025, 22050, 32000, 44100, 48000};
  std::vector<int> channels;
  for (int i = 0; i < kVoices; ++i) {
    const int rate = rates[i % 5];
    const int ch = 1 + (i % 2);
    int s = core::sound_add_pcm(tone(rate / 2, ch, 100 + i), ch, rate, true);
    int c = alloc_channel();
    set_channel_volume(c, 0.05f);
    play_sound(s, c);
    channels.push_back(c);
  }
  std::vector<int16_t> out(2 * kBuffer);
  const int buffers = static_cast<int>(kSeconds * core::kMixRate / kBuffer);
  long long checksum = 0;
  const double start = thread_cpu_seconds();
  for (int b = 0; b < buffers; ++b) {
    for (int i = 0; i < kVoices; ++i)
      set_channel_rate(channels[static_cast<std::size_t>(i)], 0.5f + 0.05f * static_cast<float>((b + i) % 30));
    core::mixer_render(out.data(), kBuffer);
    checksum += out[static_cast<std::size_t>(b % (2 * kBuffer))];
  }
  const double cpu = thread_cpu_seconds() - start;
  const int active = core::mixer_active_voices();
  std::printf("mixer: %d voices, %.0f s of audio in %.3f s of CPU: %.2f %% of one core (target < 2 %%)\n", active,
              kSeconds, cpu, 100.0 * cpu / kSeconds);
  std::printf("mixer: %.2f microseconds per %d-frame buffer (checksum %lld)\n", 1e6 * cpu / buffers, kBuffer, checksum);
  return active == kVoices ? 0 : 1;
}
