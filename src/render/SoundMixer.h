#pragma once

#include <vector>

#include "render/Synth.h"

namespace vm {

class Engine;

/// What the game sounds like at this moment, mixed into samples: every playing
/// AudioSource (the menu music loops, the button click), the engine note of the
/// player's car following its rpm, a thump on a hard knock and a chime at each
/// checkpoint while sound effects are on, all under the mixer's volume and pause.
/// Not thread-safe: the owner keeps `follow` and `mix` apart.
class SoundMixer {
 public:
  static constexpr int kSampleRate = 44100;

  /// Follows the scene's sound state; once a frame on the main thread.
  void follow(Engine& engine);
  /// Mixes the next `count` mono samples of what is playing.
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
  void followSources(Engine& engine);
  void followCar(Engine& engine);

  std::vector<Voice> voices_;
  EngineNote engineNote_;
  float engineRpm_ = 0;
  bool engineOn_ = false;
  float volume_ = 1;
  bool paused_ = false;
  float lastSpeed_ = 0;
  int lastCheckpoint_ = 0;
};

}  // namespace vm
