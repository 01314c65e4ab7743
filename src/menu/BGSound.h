#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/BackgroundMusic.h"

namespace vm {

class AudioSource;
class BGSound;

/// The class-wide state of `BGSound` for one run.
struct BGSoundState {
  /// The kept instance.
  Ref<BGSound> instance;
};

/// The lasting sound object on "ForSound": the background music and the
/// button click. The first one created survives every scene load; a later
/// one destroys its own object when it is created.
class BGSound : public Component, public BackgroundMusic {
  VM_COMPONENT(BGSound)
 public:
  /// Background music.
  Ref<AudioSource> BG_Sound;
  /// Button click.
  Ref<AudioSource> BT_Sound;

  /// The kept instance, or nullptr before one has been created.
  static BGSound* Instance(Engine& engine);
  /// The one on the active object "ForSound", or nullptr while there is none.
  static BGSound* onSoundObject(Engine& engine);
  /// The button click of a menu or play-area button, when a sound object exists.
  static void playClick(Engine& engine);

  void Play_BG_Sound();
  void Stop_BG_Sound();
  void stopMusic() override { Stop_BG_Sound(); }
  /// Plays the click from its start when sound effects are on ("SoundImage1" is 1).
  void BT_Sound_Effect();

  /// The single-instance rule.
  void Awake() override;
};

}  // namespace vm
