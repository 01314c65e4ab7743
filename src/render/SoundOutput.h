#pragma once

#include <cstdint>

#include "render/SoundMixer.h"

namespace vm {

class Engine;

/// The game's sound through SDL's audio device: the SoundMixer's samples, fed
/// from SDL's audio thread. Without an audio device the game runs silent.
class SoundOutput {
 public:
  explicit SoundOutput(Engine& engine);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  bool open() const { return device_ != 0; }
  /// Follows the scene's sound state; once a frame on the main thread.
  void update();

 private:
  static void fill(void* self, unsigned char* stream, int bytes);

  Engine& engine_;
  std::uint32_t device_ = 0;
  /// Shared with the audio thread, under SDL's device lock.
  SoundMixer mixer_;
};

}  // namespace vm
