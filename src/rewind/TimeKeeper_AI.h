#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewind/CarPose.h"
#include "rewind/RecorderWindow.h"
#include "rewind/SampleRing.h"

namespace vm {

class RewindableDriver;
class RigidBody;
class SceneObject;

/// One recorded frame of an AI car: its pose and its driver's waypoint index.
struct AICarSample {
  CarPose pose;
  int currentObj = 0;
};

/// Records one AI traffic car every frame and plays it back one sample per
/// step, restoring its driver's waypoint index with the pose so the car goes on
/// along its route from where it was carried back to. Outside its own
/// playback it follows the player's cursor, so a scrub carries every car.
class TimeKeeper_AI : public Component {
  VM_COMPONENT(TimeKeeper_AI)
 public:
  explicit TimeKeeper_AI(RecorderSettings settings = {});

  /// Number of samples counted, capped at the limit; during playback the cursor.
  int indexVal = 0;
  /// An automatic rewind of this car is in progress.
  bool isRewinding = false;
  /// A sample is taken every frame.
  bool isRecording = false;
  /// Cursor value at which this car's automatic rewind stops and holds.
  int rewindTill = 0;
  /// The driver on the same car, whose waypoint index is recorded.
  Ref<RewindableDriver> AICar;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// One playback step of this car; outside its own playback it first takes over the player's cursor.
  void Rewind();
  /// Empties the window; recording starts afresh from the next frame.
  void Reset();

  /// Seconds recorded, growing while below the time limit.
  float counter() const { return counter_; }
  const RecorderSettings& settings() const { return settings_; }
  /// The window, oldest first: what the game lists as positionVal, rotationVal, velocityVal and current_objVal.
  const SampleRing<AICarSample>& samples() const { return samples_; }
  /// Bytes this recorder holds, the component included.
  std::size_t memoryBytes() const { return sizeof(*this) + samples_.storageBytes(); }

 private:
  RecorderSettings settings_;
  float counter_ = 0;
  Ref<SceneObject> transformVal_;
  Ref<RigidBody> rb_;
  SampleRing<AICarSample> samples_;
};

}  // namespace vm
