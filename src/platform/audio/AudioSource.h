#pragma once

#include <string>

#include "platform/core/Component.h"

namespace vm {

/// A sound source playing one clip. Playback runs in real (unscaled) time,
/// as sound does: a game paused by a time scale of 0 still finishes its
/// click. Only the mixer's pause holds it. A clip that does not loop stops
/// by itself once it has played for `clipLength` seconds. Deactivating the
/// object or disabling the source stops it.
class AudioSource : public Component {
  VM_COMPONENT(AudioSource)
 public:
  /// Name of the clip in the game's sounds.
  std::string clip;
  /// Seconds the clip lasts.
  float clipLength = 1;
  bool loop = false;
  /// 0..1, before the mixer's volume.
  float volume = 1;

  /// Plays the clip from its start, also when it was already playing.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  /// Seconds into the clip.
  double time() const { return time_; }

  void Update() override;
  void OnDisable() override;
  void reportState(nlohmann::json& out) const override;

 private:
  bool playing_ = false;
  double time_ = 0;
};

}  // namespace vm
