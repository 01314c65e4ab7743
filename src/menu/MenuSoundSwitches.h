#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class Engine;
class SceneObject;

/// The menu's two stored switches, the background music and the button sound
/// effects, each shown by a pair of images. The menu carries the pairs under
/// these names.
struct MenuSoundSwitches {
  /// Sound-effect images: entry 0 shown while on, entry 1 while off.
  std::vector<Ref<SceneObject>> SoundOn_Off;
  /// Music images: entry 0 shown while on, entry 1 while off.
  std::vector<Ref<SceneObject>> MusicOn_Off;

  /// Flips the stored music state, starts or stops the music to match and shows
  /// it. Does nothing while no music player ("ForSound") is loaded.
  void toggleMusic(Engine& engine);
  /// Plays or stops the music as stored and shows it, changing nothing.
  void applyMusic(Engine& engine);
  /// Flips the stored sound-effect state and shows it.
  void toggleSound(Engine& engine);
  /// Shows the stored sound-effect state, changing nothing.
  void showSound(Engine& engine);
};

}  // namespace vm
