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

  /// What the scene builder hands a traffic car once: its parts, its route and its tuning.
  struct Setup {
    /// The wheels; 0 and 1 are the steered front wheels.
    std::array<Ref<WheelCollider>, 4> wheels;
    /// Marker of the car's centre of mass.
    Ref<SceneObject> centerOfMass;
    /// The root of the car's route; its own position is the first waypoint.
    Ref<SceneObject> route;
    Loop loop = Loop::No;
    /// Target speed in km/h when not turning, and while turning.
    float topSpeed = 0;
    float turnSpeed = 5;
    /// Radius within which a waypoint counts as reached, metres.
    float reachDistance = 0;
    /// Motor torque on each wheel below the target speed, brake torque at or above it.
    float motorTorque = 20;
    float brakeTorque = 20;
    /// The car drives from the start; else it waits to be woken.
    bool runnable = false;
  };

  /// Takes the car's parts, route and tuning; called once, before the car starts.
  void setUp(const Setup& setup);
  /// Drives on (woken by the player) and starts the accident check.
  void startDriving();

  /// Current speed in km/h, written by every driving step.
  float speed() const { return speed_; }
  /// Target speed in km/h when not turning.
  float topSpeed() const { return topSpeed_; }
  /// Radius within which a waypoint counts as reached, metres.
  float reachDistance() const { return reachDistance_; }
  Loop loop() const { return loop_; }
  /// The car drives.
  bool isRunnable() const { return runnable_; }
  /// A rewind carries the car: wheels roll free, triggers are ignored.
  bool isRewinding() const { return rewinding_; }
  /// The waypoints, built from the route group when the car starts.
  const std::vector<Ref<SceneObject>>& path() const { return path_; }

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
  int waypointIndex() const override { return waypoint_; }
  void setWaypointIndex(int index) override { waypoint_ = index; }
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

  float speed_ = 0;
  float turnSpeed_ = 5;
  float motorTorque_ = 20;
  /// Kept for the scenes that set it; it takes no part in driving.
  float unusedBrakeTorque_ = 20;
  float brakeTorque_ = 20;
  float reachDistance_ = 0;
  float topSpeed_ = 0;
  /// Extra yaw rate of the body while turning, degrees per second.
  float turnRotate_ = 15;
  Ref<SceneObject> centerOfMass_;
  std::array<Ref<WheelCollider>, 4> wheels_;
  std::vector<Ref<SceneObject>> path_;
  Ref<SceneObject> route_;
  /// Index in the path of the waypoint being driven to.
  int waypoint_ = 0;
  /// Steer angle in degrees when the waypoint lies straight to the side.
  float maxSteer_ = 50;
  bool runnable_ = false;
  Loop loop_ = Loop::No;
  bool rewinding_ = false;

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
