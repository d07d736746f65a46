// The audio device: 44,100 Hz stereo 16-bit, filled by the mixer on SDL's
// audio thread. Without a device the game goes on silently.
#include <cstdio>

#include "platform/core/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace sdl {
namespace {

SDL_AudioDeviceID gDevice = 0;

void SDLCALL fill(void*, Uint8* stream, int len) {
  core::mixer_render(reinterpret_cast<int16_t*>(stream), len / 4);
}

}  // namespace

void audio_start() {
  if (gDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = core::kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = fill;
  // No changes allowed: SDL converts if the hardware wants another format.
  gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!gDevice) {
    std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(gDevice, 0);
}

void audio_stop() {
  if (!gDevice) return;
  SDL_CloseAudioDevice(gDevice);
  gDevice = 0;
}

}  // namespace sdl
