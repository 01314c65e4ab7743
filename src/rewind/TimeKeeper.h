#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "rewind/RecorderWindow.h"
#include "rewind/RewindTimeline.h"

namespace vm {

class Engine;

/// Records the player's car every frame and plays the recording back one
/// sample per step. Its recording and flags are class-wide, held by the run's
/// `RewindTimeline`; only the counter and the settings belong to the component.
class TimeKeeper : public Component {
  VM_COMPONENT(TimeKeeper)
 public:
  explicit TimeKeeper(RecorderSettings settings = {});

  /// The class-wide recording of `engine`'s run (the timeline's player recording).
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
