/*
 * Turns the driver's pedals into steer, motor and brake values on the wheel colliders once per
 * Update. The pedals are read first, then the direction of travel is settled, the gearbox
 * advances, and torque is computed from the resulting gear and engine speed. A positive shiftLeft_
 * marks a gear change in progress, and drive is cut for that time. Engine speed is derived from
 * the front wheels while they are coupled and spins freely otherwise. The wheel array's order
 * matters throughout: the first two entries are the steered and driven ones.
 */
#include "vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

// A small front-wheel-drive hatchback. Overall ratios put the rev limiter in top gear
// near 145 km/h and in first near 45 km/h on 0.35 m wheels.
constexpr std::array<float, 5> kForwardRatios{3.2f, 2.1f, 1.5f, 1.2f, 1.0f};
constexpr float kReverseRatio = 3.3f;
constexpr float kFinalDrive = 5.5f;
constexpr float kDrivelineEfficiency = 0.9f;
constexpr float kIdleRpm = 850;
constexpr float kPeakTorqueRpm = 4000;
constexpr float kLimiterRpm = 6200;
// The gap to the downshift speed prevents hunting: an upshift from first at 5600 rpm lands near
// 5600 * 2.1 / 3.2 = 3675, well above 2000.
constexpr float kUpshiftRpm = 5600;
constexpr float kDownshiftRpm = 2000;
/// The engine spins towards its free-revving speed at this rate while nothing holds it (rpm per second).
constexpr float kFreeRevRate = 6000;
/// Below this speed an idle car with no pedal pressed holds itself still (m/s).
constexpr float kHoldSpeed = 0.3f;
/// Brake torque per wheel that holds a parked car on the world's ramps.
constexpr float kHoldTorque = 1200;
/// Steering fades with speed: half the lock at this speed (m/s).
constexpr float kSteerHalfSpeed = 20;
/// How fast the front wheels turn, degrees per second.
constexpr float kSteerRate = 150;
/// Pedal travel below which a pedal counts as released.
constexpr float kPedalDeadZone = 0.05f;
constexpr float kMsToKmh = 3.6f;

/// Share of peak torque at `rpm`: a broad hump that peaks at kPeakTorqueRpm, cut by the limiter.
float torqueShare(float rpm) {
  if (rpm >= kLimiterRpm) return 0;
  if (rpm <= kPeakTorqueRpm)
    return 0.65f + 0.35f * std::clamp((rpm - kIdleRpm) / (kPeakTorqueRpm - kIdleRpm), 0.0f, 1.0f);
  // Falls from 1 at the peak towards 0.75 just below the limiter; 5100 rpm gives 1 - 0.25 * 1100 /
  // 2200 = 0.875.
  return 1.0f - 0.25f * (rpm - kPeakTorqueRpm) / (kLimiterRpm - kPeakTorqueRpm);
}

// The reverse ratio is positive too, so engine speed stays positive; driveTorque applies the sign.
// Gears beyond the last use the last ratio.
float gearRatio(int gear) {
  if (gear < 0) return kReverseRatio;
  return kForwardRatios[static_cast<std::size_t>(std::min(gear, static_cast<int>(kForwardRatios.size()) - 1))];
}

float pedal(float axis) { return std::clamp(axis, 0.0f, 1.0f); }

}  // namespace

VM_DEFINE_COMPONENT(VehicleController)

void VehicleController::describe(Describe<VehicleController>& d) {
  d.field("inputEnabled", &VehicleController::inputEnabled)
      .field("semiAutomatic", &VehicleController::semiAutomatic)
      .field("inNeutral", &VehicleController::inNeutral)
      .field("maxEngineTorque", &VehicleController::maxEngineTorque)
      .field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .field("maxBrakeTorque", &VehicleController::maxBrakeTorque)
      .field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .field("shiftTime", &VehicleController::shiftTime)
      .field("wheels", &VehicleController::wheels);
  d.property("engineRunning", [](const VehicleController& v) { return v.engineRunning(); })
      .property("gear", [](const VehicleController& v) { return v.gear(); })
      .property("engineRpm", [](const VehicleController& v) { return v.engineRpm(); })
      .property("speedKmh", [](const VehicleController& v) { return v.speedKmh(); });
  d.op("ToggleEngine", &VehicleController::ToggleEngine).op("RequestGear", &VehicleController::RequestGear);
}

void VehicleController::Awake() {
  body_ = object().getComponent<RigidBody>();
  SceneObject* sounds = object().findDescendant(kAudioSourcesName);
  if (!sounds) sounds = &engine().createObject(kAudioSourcesName, &object());
  audioSources_ = sounds;
  findWheels();
}

// Picks up wheels added since Awake; with all four slots filled it returns at once.
void VehicleController::Start() { findWheels(); }

void VehicleController::OnDisable() {
  // A car switched off mid-drive must not keep its last drive on the wheels.
  for (const auto& ref : wheels) {
    if (WheelCollider* w = ref.get()) {
      w->motorTorque = 0;
      w->steerAngle = 0;
    }
  }
}

void VehicleController::findWheels() {
  // A single empty slot causes all four to be assigned again from the children.
  if (std::all_of(wheels.begin(), wheels.end(), [](const auto& w) { return static_cast<bool>(w); })) return;
  std::vector<WheelCollider*> found = object().getComponentsInChildren<WheelCollider>(Visit::All);
  const Transform& car = transform();
  auto local = [&](const WheelCollider* w) {
    // Wheel centres are compared in the car's own space, so the order doesn't depend on where the
    // car stands or faces.
    return car.inverseTransformPoint(w->transform().transformPoint(w->center));
  };
  // Front axle first, then left before right.
  std::stable_sort(found.begin(), found.end(), [&](const WheelCollider* a, const WheelCollider* b) {
    const Vec3 pa = local(a), pb = local(b);
    // Wheels within 5 cm lengthwise count as one axle and are ordered by side instead.
    if (std::abs(pa.z - pb.z) > 0.05f) return pa.z > pb.z;
    return pa.x < pb.x;
  });
  // Surplus wheels are ignored and missing ones leave null slots, which the loops over the wheels
  // skip.
  for (std::size_t i = 0; i < wheels.size(); ++i) wheels[i] = i < found.size() ? found[i] : nullptr;
}

void VehicleController::ToggleEngine() {
  engineRunning_ = !engineRunning_;
  engineRpm_ = engineRunning_ ? kIdleRpm : 0;
}

void VehicleController::RequestGear(int gear) {
  inNeutral = false;
  startShift(std::clamp(gear, -1, static_cast<int>(kForwardRatios.size()) - 1));
}

void VehicleController::startShift(int gear) {
  // Asking for the engaged gear does nothing, unless a change is under way: then it replaces the
  // requested gear and restarts the timer.
  if (gear == gear_ && shiftLeft_ <= 0) return;
  requestedGear_ = gear;
  // The tiny minimum keeps a zero shiftTime a real change, since updateGearbox engages the gear
  // only when a positive timer runs out.
  shiftLeft_ = std::max(shiftTime, 1e-4f);
}

float VehicleController::forwardSpeed() const {
  const RigidBody* body = body_.get();
  return body ? body->velocity().dot(transform().forward()) : 0.0f;
}

float VehicleController::speedKmh() const { return forwardSpeed() * kMsToKmh; }

SceneObject* VehicleController::audioSources() const { return audioSources_.get(); }

VehicleController::Controls VehicleController::readControls() const {
  Controls c;
  if (!inputEnabled || !engineRunning_) return c;
  const DrivingAxes& axes = engine().input().driving();
  c.throttle = pedal(axes.throttle);
  // Pulling the throttle axis negative also brakes: -0.6 gives brake 0.6 and, through the clamp,
  // throttle 0.
  c.brake = std::max(pedal(axes.brake), pedal(-axes.throttle));
  c.steer = std::clamp(axes.steer, -1.0f, 1.0f);
  c.handbrake = pedal(axes.handbrake);
  return c;
}

void VehicleController::Update() {
  if (!body_) body_ = object().getComponent<RigidBody>();
  Controls controls = readControls();
  const float speed = forwardSpeed();
  if (!semiAutomatic && engineRunning_ && shiftLeft_ <= 0 && std::abs(speed) < 1.0f) {
    // Arcade automatic: at a standstill the pedal pressed picks the direction.
    if (gear_ < 0 && controls.throttle > kPedalDeadZone)
      startShift(0);
    else if (gear_ >= 0 && controls.brake > kPedalDeadZone && controls.throttle <= kPedalDeadZone)
      startShift(-1);
  }
  // In automatic reverse the brake pedal drives and the throttle brakes. The swap comes after the
  // direction choice, which needs the pedals as pressed, and before the gearbox and wheels use
  // them.
  if (!semiAutomatic && gear_ < 0) std::swap(controls.throttle, controls.brake);
  updateGearbox(controls.throttle);
  applyToWheels(controls, speed);
}

void VehicleController::updateGearbox(float throttle) {
  const float dt = static_cast<float>(engine().time().deltaTime());
  if (shiftLeft_ > 0) {
    shiftLeft_ -= dt;
    if (shiftLeft_ <= 0) {
      shiftLeft_ = 0;
      gear_ = requestedGear_;
    }
  }
  // Comes after the timer, so a requested gear still engages while the engine is off.
  if (!engineRunning_) {
    engineRpm_ = 0;
    return;
  }
  float wheelRpm = 0;
  int driven = 0;
  for (std::size_t i = 0; i < 2; ++i) {
    if (const WheelCollider* w = wheels[i].get()) {
      wheelRpm += std::abs(w->rpm());
      ++driven;
    }
  }
  if (driven > 0) wheelRpm /= static_cast<float>(driven);
  const bool coupled = !inNeutral && shiftLeft_ <= 0;
  if (coupled) {
    // In first, 340 wheel rpm give 340 * 3.2 * 5.5 = 5984 engine rpm, enough to shift up. The
    // lower bound keeps a standing car at idle.
    engineRpm_ = std::max(kIdleRpm, wheelRpm * gearRatio(gear_) * kFinalDrive);
  } else {
    // Uncoupled, the throttle sets a target speed: half throttle aims at 850 + 0.5 * 5350 = 3525
    // rpm.
    const float target = kIdleRpm + throttle * (kLimiterRpm - kIdleRpm);
    const float step = kFreeRevRate * dt;
    engineRpm_ += std::clamp(target - engineRpm_, -step, step);
  }
  // Reverse is excluded, and a change in progress blocks another, so gears move one step at a
  // time.
  if (coupled && gear_ >= 0) {
    if (engineRpm_ > kUpshiftRpm && gear_ + 1 < static_cast<int>(kForwardRatios.size()))
      startShift(gear_ + 1);
    else if (engineRpm_ < kDownshiftRpm && gear_ > 0)
      startShift(gear_ - 1);
  }
}

float VehicleController::driveTorque(float throttle) const {
  if (!engineRunning_ || inNeutral || shiftLeft_ > 0 || throttle <= 0) return 0;
  const float engineTorque = maxEngineTorque * torqueShare(engineRpm_) * throttle;
  // Full throttle in first at 4000 rpm with the default torque gives 150 * 3.2 * 5.5 * 0.9 = 2376
  // Nm, shared by both front wheels.
  const float atWheels = engineTorque * gearRatio(gear_) * kFinalDrive * kDrivelineEfficiency;
  return gear_ < 0 ? -atWheels : atWheels;
}

void VehicleController::applyToWheels(const Controls& controls, float speed) {
  const float dt = static_cast<float>(engine().time().deltaTime());
  // At 20 m/s the default 35 degree lock is halved to 17.5.
  const float steerTarget = controls.steer * maxSteerAngle / (1.0f + std::abs(speed) / kSteerHalfSpeed);
  steer_ += std::clamp(steerTarget - steer_, -kSteerRate * dt, kSteerRate * dt);

  const float drive = driveTorque(controls.throttle);
  const bool pedalsUp = controls.throttle <= kPedalDeadZone && controls.brake <= kPedalDeadZone;
  // A stopped engine applies the holding torque at any speed; a running one only near standstill
  // with both pedals up.
  const bool hold = !engineRunning_ || (pedalsUp && std::abs(speed) < kHoldSpeed);
  // The larger torque wins rather than the sum, so holding adds nothing to a full default brake of
  // 1500.
  const float brake = std::max(controls.brake * maxBrakeTorque, hold ? kHoldTorque : 0.0f);
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    if (!w) continue;
    const bool front = i < 2;
    w->steerAngle = front ? steer_ : 0;
    w->motorTorque = front ? drive / 2 : 0;
    // The handbrake acts on the rear wheels only, and again the stronger torque counts.
    w->brakeTorque = front ? brake : std::max(brake, controls.handbrake * handbrakeTorque);
  }
}

}  // namespace vm
