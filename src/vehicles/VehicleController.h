#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace vm {

class RigidBody;
class SceneObject;
class WheelCollider;

/// The player's car: reads the driving controls and drives its four wheel
/// colliders through a small petrol engine and a five-speed gearbox that shifts
/// between its forward gears by itself. The engine is off until `ToggleEngine`.
///
/// `semiAutomatic`: the direction of travel is chosen only by `RequestGear`
/// (forward or reverse). Without it, the car also engages reverse when the brake
/// is held at a standstill and first gear when the throttle is.
class VehicleController : public Component {
  VM_COMPONENT(VehicleController)
 public:
  /// False: the driver's input moves nothing (the car coasts, then holds).
  bool inputEnabled = true;
  /// The direction of travel follows RequestGear only.
  bool semiAutomatic = false;
  /// No drive reaches the wheels.
  bool inNeutral = false;
  /// Peak engine torque, newton metres.
  float maxEngineTorque = 150;
  /// Largest front-wheel steer, degrees at a standstill (less at speed).
  float maxSteerAngle = 35;
  /// Brake torque per wheel at full brake, newton metres.
  float maxBrakeTorque = 1500;
  /// Brake torque per rear wheel at full handbrake.
  float handbrakeTorque = 3000;
  /// Seconds a gear change takes (no drive meanwhile).
  float shiftTime = 0.25f;
  /// The wheels, front left, front right, rear left, rear right; found among the children when empty.
  std::array<Ref<WheelCollider>, 4> wheels;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// Starts a stopped engine, stops a running one.
  void ToggleEngine();
  /// Asks for a gear: -1 reverse, 0 first forward gear, 1.. higher forward gears. Takes
  /// `shiftTime` to engage; also leaves neutral.
  void RequestGear(int gear);

  bool engineRunning() const { return engineRunning_; }
  /// The engaged gear: -1 reverse, 0 first, ...; during a change the gear being left.
  int gear() const { return gear_; }
  /// Engine revolutions per minute (0 while off).
  float engineRpm() const { return engineRpm_; }
  /// Forward speed along the car's heading, km/h (negative when reversing).
  float speedKmh() const;
  /// The sound container, the child object "All Audio Sources".
  SceneObject* audioSources() const;
  /// Name of the sound container; the car camera finds it by this name.
  static constexpr const char* kAudioSourcesName = "All Audio Sources";

 private:
  struct Controls {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
  };

  void findWheels();
  Controls readControls() const;
  /// Begins a change to `gear`, which engages after `shiftTime`.
  void startShift(int gear);
  /// Metres per second along the car's heading.
  float forwardSpeed() const;
  /// Completes a change in progress, follows the engine speed and shifts the forward gears.
  void updateGearbox(float throttle);
  /// Newton metres at both driven wheels together; negative in reverse.
  float driveTorque(float throttle) const;
  void applyToWheels(const Controls& controls, float speed);

  Ref<RigidBody> body_;
  Ref<SceneObject> audioSources_;
  bool engineRunning_ = false;
  int gear_ = 0;
  int requestedGear_ = 0;
  float shiftLeft_ = 0;
  float engineRpm_ = 0;
  /// Current front-wheel steer, degrees; follows the input at a limited rate.
  float steer_ = 0;
};

}  // namespace vm
