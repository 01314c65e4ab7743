#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewind/CarPose.h"
#include "rewind/RecorderWindow.h"
#include "rewind/SampleRing.h"

namespace vm {

class Engine;
class RigidBody;
class SceneObject;

/// The player's recording. There is one for the whole run, kept in the engine
/// (`TimeKeeper::state(engine)`); the play area reads and writes its cursor and
/// flags directly.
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

/// Records the player's car every frame and plays the recording back one
/// sample per step. Its recording and flags are class-wide; only the counter
/// and the settings belong to the component.
class TimeKeeper : public Component {
  VM_COMPONENT(TimeKeeper)
 public:
  explicit TimeKeeper(RecorderSettings settings = {});

  /// The class-wide recording of `engine`'s run.
  static TimeKeeperState& state(Engine& engine);
  /// One playback step: the cursor moves back by one and the car takes that sample's pose.
  static void Rewind(Engine& engine);
  /// Empties the window; recording starts afresh from the next frame.
  static void Reset(Engine& engine);
  /// Makes the recorded car's body kinematic, only when that car is an AI car.
  static void StopCar(Engine& engine);

  /// The class-wide operations, for buttons and automation.
  void Rewind() { Rewind(engine()); }
  void Reset() { Reset(engine()); }
  void StopCar() { StopCar(engine()); }

  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Seconds recorded, growing while below the time limit.
  float counter() const { return counter_; }
  const RecorderSettings& settings() const { return settings_; }

 private:
  RecorderSettings settings_;
  float counter_ = 0;
};

}  // namespace vm
