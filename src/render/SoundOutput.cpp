/*
 * Opens an SDL audio device whose callback pulls samples from the mixer, while `update` brings the
 * mixer up to date under the device lock. `device_` stays 0 when opening fails, and `update` then
 * returns at once.
 */
#include "render/SoundOutput.h"

#include <SDL2/SDL.h>

#include "platform/core/Engine.h"

namespace vm {

void SoundOutput::fill(void* self, unsigned char* stream, int bytes) {
  static_cast<SoundOutput*>(self)->mixer_.mix(reinterpret_cast<float*>(stream),
                                              bytes / static_cast<int>(sizeof(float)));
}

SoundOutput::SoundOutput(Engine& engine) : engine_(engine) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine_.log().warning(std::string("sound is off: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = SoundMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  // The final 0 allows no change of format, so SDL converts for the hardware itself and `fill` can
  // rely on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (device_ == 0) {
    engine_.log().warning(std::string("sound is off: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

SoundOutput::~SoundOutput() {
  if (device_ == 0) return;
  // Closing stops the callback before `mixer_`, which it reads, is destroyed.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::update() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_.follow(engine_);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace vm
