#pragma once

#include <cstdint>
#include <vector>

#include "render/Synth.h"

namespace vm {

class Engine;

/// The game's sound through SDL's audio device: every playing AudioSource is
/// heard (the menu music loops, the button click), with the engine note of the
/// player's car following its rpm and a thump on a hard knock and a chime at
/// each checkpoint while sound effects are on. The mixer's volume and pause
/// apply to everything. Without an audio device the game runs silent.
class SoundOutput {
 public:
  static constexpr int kSampleRate = 44100;

  explicit SoundOutput(Engine& engine);
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  bool open() const { return device_ != 0; }
  /// Follows the scene's sound state; once a frame on the main thread.
  void update();
  /// Mixes `count` samples of what is playing (the audio thread calls this through SDL).
  void mix(float* out, int count);

 private:
  struct Voice {
    SoundKind kind;
    double seconds = 0;
    float volume = 1;
    /// The source this voice plays, or null for an effect that ends by itself.
    const void* source = nullptr;
    double sourceTime = 0;
  };
  void followSources();
  void followCar();

  Engine& engine_;
  std::uint32_t device_ = 0;
  // Shared with the audio thread, under SDL's device lock.
  std::vector<Voice> voices_;
  EngineNote engineNote_;
  float engineRpm_ = 0;
  bool engineOn_ = false;
  float volume_ = 1;
  bool paused_ = false;
  // Main thread only.
  float lastSpeed_ = 0;
  int lastCheckpoint_ = 0;
};

}  // namespace vm
