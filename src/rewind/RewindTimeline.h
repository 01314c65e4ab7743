#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "rewind/CarPose.h"
#include "rewind/SampleRing.h"

namespace vm {

class Engine;
class RigidBody;
class SceneObject;
class TimeKeeper_AI;

/// The player's recording, one for the whole run. Its fields carry the
/// game's names; `TimeKeeper` shows them as its class-wide fields.
struct TimeKeeperState {
  /// Number of samples counted, capped at the recorder's limit; during playback the cursor.
  int indexVal = 0;
  /// An automatic rewind is in progress.
  bool isRewinding = false;
  /// A sample is taken every frame.
  bool isRecording = false;
  /// Cursor value at which an automatic rewind stops and holds.
  int rewindTill = 0;
  /// The recorded car; the last TimeKeeper to start owns it.
  Ref<SceneObject> transformVal;
  /// The recorded car's rigid body.
  Ref<RigidBody> rb;
  /// The window, oldest first: what the game lists as positionVal, rotationVal and velocityVal.
  SampleRing<CarPose> samples;
};

/// Where the rewind of a level stands.
enum class RewindPhase {
  /// Nothing recorded yet: the player's engine has not started.
  Idle,
  /// Every car is recorded each frame.
  Recording,
  /// A crash stopped the recording; the traffic stands still.
  Frozen,
  /// Every car plays back on its own to half its window, then holds there.
  AutomaticRewind,
  /// The player moves every car through the window with the slider.
  Scrubbing,
  /// Driving on after a rewind, recording afresh.
  Resumed,
};

/// The one owner of rewinding in a run: the player's recording, the traffic
/// cars' recorders, and the moves between the phases. Recorders take and
/// play back their samples; which of them records or plays back, and whether
/// their bodies and drivers move by themselves, changes only here.
class RewindTimeline {
 public:
  /// The timeline of `engine`'s run.
  static RewindTimeline& of(Engine& engine);

  TimeKeeperState& player() { return player_; }
  RewindPhase phase() const { return phase_; }
  /// The traffic cars' recorders that are live in the loaded scene, in the order they appeared.
  std::vector<Ref<TimeKeeper_AI>> traffic() const;

  /// A traffic car's recorder joins when it is enabled and leaves when disabled.
  void join(TimeKeeper_AI& recorder);
  void leave(TimeKeeper_AI& recorder);

  /// A player's recorder started on `car`: the recording follows that car, with room for
  /// `window` samples, and is Idle until the car's engine starts (an AI car records at once).
  void followPlayer(SceneObject& car, std::size_t window);
  /// Idle → Recording: the player's car is recorded from the next frame.
  void startRecording();
  /// → Frozen: every recording stops; traffic cars stand still as kinematic bodies and their drivers hold.
  void freeze();
  /// Frozen → AutomaticRewind: every cursor steps off the newest sample and plays back to half the
  /// window. Returns the player's cursor, the top of the scrub range.
  int startAutomaticRewind();
  /// → Scrubbing: every car takes the pose of the sample before `index` of the player's window.
  void scrubTo(int index);
  /// → Resumed: bodies move again, drivers drive on, every window empties and records afresh.
  void resume();

  /// One playback step of the player's car: the cursor moves back by one and the car takes that sample's pose.
  void stepPlayerBack();
  /// Empties the player's window; recording starts afresh from the next frame.
  void resetPlayer();

 private:
  TimeKeeperState player_;
  std::vector<Ref<TimeKeeper_AI>> traffic_;
  RewindPhase phase_ = RewindPhase::Idle;
};

}  // namespace vm
