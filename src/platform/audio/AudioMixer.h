#pragma once

namespace vm {

class Engine;

/// The run's global audio state: one volume over every source, and a pause
/// that holds every source where it is.
class AudioMixer {
 public:
  /// This run's mixer.
  static AudioMixer& of(Engine& engine);

  /// 0 silent .. 1 full.
  float volume() const { return volume_; }
  /// Clamped into 0..1.
  void setVolume(float volume);
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }

 private:
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace vm
