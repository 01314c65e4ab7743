#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace vm {

class Engine;
class SceneObject;
class Slider;
class TimeKeeper_AI;
struct SubModeRules;

/// The play area's rewind allowance and the controls of a rewind: the slider
/// that scrubs the recording and the object that holds the rewind buttons.
/// The rewind timeline moves the cars; this part drives it from the controls
/// and keeps the controls in step with it. The play area carries it under these names; only the
/// front made of it reaches them.
class RewindControls {
 public:
  /// Takes the scene's rewind controls: the object holding the rewind buttons, and the slider.
  void holdControls(SceneObject& buttons, Slider& slider);
  /// Shows or hides the rewind buttons and slider.
  void showControls(bool shown) const;
  /// Calls `onScrub` whenever the slider's value changes.
  void listenToSlider(std::function<void()> onScrub) const;
  /// Takes the level's allowance from the sub-mode's rules.
  void allowRewinds(const SubModeRules& rules);

  /// A crash offers a rewind while the allowance lasts.
  bool offersRewind() const { return OneTimeRewind != 0; }
  /// The offer is made: one rewind less.
  void useRewind() { --OneTimeRewind; }
  /// Rewinds left in this level.
  int rewindsLeft() const { return OneTimeRewind; }
  /// A rewind costs a rewarded video.
  bool rewindCostsVideo() const { return ShowAdd; }
  /// The rewind buttons and slider are shown: a rewind plays.
  bool controlsShown() const;
  const Ref<Slider>& rewindSlider() const { return RewindSlider; }
  /// The traffic the timeline rewinds with the player.
  const std::vector<Ref<TimeKeeper_AI>>& rewoundTraffic() const { return AI_Rewind; }

  /// Starts the automatic rewind (skid marks off, so the rewound car leaves
  /// none) with the slider spanning the recording.
  void startPlayback(Engine& engine) const;
  /// Moves the playback to the slider's value.
  void scrub(Engine& engine) const;
  /// While the timeline rewinds the player, the slider follows its playback.
  void followPlayback(Engine& engine) const;

 protected:
  /// The rewind buttons and slider, shown while a rewind plays.
  Ref<SceneObject> RewindObject;
  Ref<Slider> RewindSlider;
  /// Rewinds left in this level; a crash offers one while it is not 0.
  int OneTimeRewind = 1;
  /// A rewind costs a rewarded video.
  bool ShowAdd = true;
  /// The traffic the timeline rewinds with the player.
  std::vector<Ref<TimeKeeper_AI>> AI_Rewind;
};

}  // namespace vm
