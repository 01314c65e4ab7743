#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "rewind/RewindableDriver.h"

namespace vm {

class RigidBody;
class SceneObject;
class WheelCollider;

/// Drives an AI traffic car along its route through its four wheel colliders:
/// steers at the next waypoint, slows in bends and turns its body to help the
/// wheels, stops while a car is in its trigger volume, and is put back at its
/// start when the accident check finds it standing still.
class AICarDriving : public RewindableDriver {
  VM_COMPONENT(AICarDriving)
 public:
  /// What happens at the end of the route.
  enum class Loop {
    /// Start the route again from the route group's own position.
    Yes = 0,
    /// Stop at the last waypoint.
    No = 1,
  };

  /// Brake torque of a full stop.
  static constexpr float kFullBrakeTorque = 90000;

  /// Current speed in km/h, written by every driving step.
  float Speed = 0;
  /// Target speed in km/h while turning.
  float TurnSpeed = 5;
  /// Motor torque put on each wheel below the target speed.
  float maxTorque = 20;
  /// Kept for the scenes that set it; it takes no part in driving.
  float brakeTroue = 20;
  /// Brake torque put on each wheel at or above the target speed.
  float deaccelarationSpeed = 20;
  /// Radius within which a waypoint counts as reached, metres.
  float distance = 0;
  /// Target speed in km/h when not turning.
  float TopSpeed = 0;
  /// Extra yaw rate of the body while turning, degrees per second.
  float TurnRotate = 15;
  /// Marker of the car's centre of mass.
  Ref<SceneObject> COM;
  /// The wheels; 0 and 1 are the steered front wheels.
  std::array<Ref<WheelCollider>, 4> WC;
  /// The waypoints, built from PathGroup when the car starts.
  std::vector<Ref<SceneObject>> Path;
  /// The root of the car's route; its own position is the first waypoint.
  Ref<SceneObject> PathGroup;
  /// Index in Path of the waypoint being driven to.
  int currentObj = 0;
  /// Steer angle in degrees when the waypoint lies straight to the side.
  float maxSteer = 50;
  /// The car drives.
  bool IsRunnable = false;
  /// What happens at the end of the route.
  Loop CurrentLoop = Loop::No;
  /// A rewind carries the car: wheels roll free, triggers are ignored.
  bool isRewinding = false;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;

  /// Puts the car back at its start pose and drives the route again; its velocity is kept.
  void ResetMe();
  /// Full brake: 90000 brake torque and no motor torque on each wheel.
  void brakeCar();
  /// Waits 5 s of game time, then puts the car back if it has not moved since the last check.
  Routine AccidentCheck();

  // --- the rewind's moves: see RewindableDriver ---------------------------------
  int waypointIndex() const override { return currentObj; }
  void setWaypointIndex(int index) override { currentObj = index; }
  /// Stops driving and the accident check.
  void holdForRewind() override;
  /// Runnable but rewinding: the recorder carries the car, its wheels roll free.
  void carryBack() override;
  /// Runnable, not rewinding, and the accident check runs again.
  void driveOn() override;

  /// Steer angle of the last steering step, degrees (+ right).
  float steerOfLastStep() const { return newSteer_; }
  /// Position at the last accident check.
  Vec3 positionAtLastCheck() const { return lastCheckPosition_; }

 private:
  void collectPath();
  void steerAtWaypoint();
  void driveAtTargetSpeed();
  /// Sets brake, then motor torque on each wheel, in the order 0, 1, 2, 3.
  void setWheelTorques(float brake, float motor);
  /// A waypoint to drive to: false at the route's end, without a route, or when the waypoint is gone.
  bool hasTarget() const;

  Ref<RigidBody> body_;
  Vec3 lastCheckPosition_;
  float resetTime_ = 5;
  bool resettable_ = true;
  int startWaypoint_ = 0;
  Vec3 startPosition_;
  Quat startRotation_;
  float newSteer_ = 0;
};

}  // namespace vm
