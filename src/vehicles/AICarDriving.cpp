#include "vehicles/AICarDriving.h"

#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "state/Tags.h"

namespace vm {

namespace {

/// The accident check compares positions to the centimetre: two decimals in
/// double precision, halves to even (the default rounding mode).
double roundToCentimetres(float metres) { return std::nearbyint(static_cast<double>(metres) * 100.0) / 100.0; }

bool isTrafficOrPlayer(const Contact& contact) {
  return contact.otherHasTag(tags::kPlayer) || contact.otherHasTag(tags::kAICar);
}

}  // namespace

VM_DEFINE_COMPONENT(AICarDriving)

void AICarDriving::describe(Describe<AICarDriving>& d) {
  d.field("Speed", &AICarDriving::Speed)
      .field("TurnSpeed", &AICarDriving::TurnSpeed)
      .field("maxTorque", &AICarDriving::maxTorque)
      .field("brakeTroue", &AICarDriving::brakeTroue)
      .field("deaccelarationSpeed", &AICarDriving::deaccelarationSpeed)
      .field("distance", &AICarDriving::distance)
      .field("TopSpeed", &AICarDriving::TopSpeed)
      .field("TurnRotate", &AICarDriving::TurnRotate)
      .field("COM", &AICarDriving::COM)
      .field("WC", &AICarDriving::WC)
      .field("Path", &AICarDriving::Path)
      .field("PathGroup", &AICarDriving::PathGroup)
      .field("currentObj", &AICarDriving::currentObj)
      .field("maxSteer", &AICarDriving::maxSteer)
      .field("IsRunnable", &AICarDriving::IsRunnable)
      .field("CurrentLoop", &AICarDriving::CurrentLoop)
      .field("isRewinding", &AICarDriving::isRewinding)
      .property("newSteer", [](const AICarDriving& c) { return c.newSteer_; })
      .op("ResetMe", &AICarDriving::ResetMe)
      .op("brakeCar", &AICarDriving::brakeCar)
      .routine("AccidentCheck", &AICarDriving::AccidentCheck);
}

void AICarDriving::Start() {
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
  body_ = object().getComponent<RigidBody>();
  if (body_ && COM) body_->setCenterOfMass(transform().inverseTransformPoint(COM->transform().position()));
  collectPath();
  lastCheckPosition_ = transform().position();
  startWaypoint_ = 0;
  if (IsRunnable) startRoutine("AccidentCheck");
}

void AICarDriving::collectPath() {
  Path.clear();
  SceneObject* group = PathGroup.get();
  if (!group) return;
  SceneObject* self = &object();
  group->walk(
      [&](SceneObject& o) {
        if (&o != self) Path.emplace_back(&o);
      },
      Visit::ActiveOnly);
}

void AICarDriving::Update() {
  const bool rewinding = isRewinding;
  // A car at its route's end (or without a route) has nowhere to steer to:
  // made runnable again, it stays where it is, braked.
  if (IsRunnable && hasTarget()) {
    steerAtWaypoint();
    if (!rewinding) {
      driveAtTargetSpeed();
    } else {
      setWheelTorques(0, 0);  // the recorder carries the car; its wheels roll free
    }
  } else if (!rewinding) {
    brakeCar();
  }
}

bool AICarDriving::hasTarget() const {
  return currentObj >= 0 && static_cast<std::size_t>(currentObj) < Path.size() &&
         Path[static_cast<std::size_t>(currentObj)];
}

void AICarDriving::holdForRewind() {
  IsRunnable = false;
  stopRoutine("AccidentCheck");
}

void AICarDriving::carryBack() {
  IsRunnable = true;
  isRewinding = true;
}

void AICarDriving::driveOn() {
  IsRunnable = true;
  isRewinding = false;
  startRoutine("AccidentCheck");
}

void AICarDriving::steerAtWaypoint() {
  Vec3 target = Path[static_cast<std::size_t>(currentObj)]->transform().position();
  target.y = transform().position().y;
  const Vec3 rel = transform().inverseTransformPoint(target);
  const float reach = rel.length();
  // Standing on the waypoint gives no direction: steer straight rather than NaN.
  newSteer_ = reach > 0 ? maxSteer * rel.x / reach : 0;
  for (std::size_t i = 0; i < 2; ++i)
    if (WC[i]) WC[i]->steerAngle = newSteer_;
  if (reach <= distance) ++currentObj;
  if (static_cast<std::size_t>(currentObj) >= Path.size()) {
    if (CurrentLoop == Loop::No) {
      IsRunnable = false;
    } else {
      currentObj = 0;
    }
  }
}

void AICarDriving::driveAtTargetSpeed() {
  Speed = body_ ? body_->velocity().length() * 3.6f : 0;
  float target = TopSpeed;
  float turnHelp = 0;
  if (newSteer_ > 1) {
    target = TurnSpeed;
    turnHelp = TurnRotate;
  } else if (newSteer_ < -2) {
    target = TurnSpeed;
    turnHelp = -TurnRotate;
  }
  if (Speed < target) {
    setWheelTorques(0, maxTorque);
  } else {
    setWheelTorques(deaccelarationSpeed, 0);
  }
  if (turnHelp != 0) {
    transform().rotateLocal(Vec3::up(), turnHelp * static_cast<float>(engine().time().deltaTime()));
  }
}

void AICarDriving::setWheelTorques(float brake, float motor) {
  for (const auto& wheel : WC) {
    if (!wheel) continue;
    wheel->brakeTorque = brake;
    wheel->motorTorque = motor;
  }
}

void AICarDriving::brakeCar() { setWheelTorques(kFullBrakeTorque, 0); }

void AICarDriving::ResetMe() {
  if (!resettable_) return;
  transform().setPosition(startPosition_);
  transform().setRotation(startRotation_);
  IsRunnable = true;
  currentObj = startWaypoint_;
}

Routine AICarDriving::AccidentCheck() {
  co_await WaitForSeconds{resetTime_};
  const Vec3 now = transform().position();
  if (roundToCentimetres(now.x) == roundToCentimetres(lastCheckPosition_.x) &&
      roundToCentimetres(now.z) == roundToCentimetres(lastCheckPosition_.z)) {
    ResetMe();
  }
  lastCheckPosition_ = transform().position();
}

void AICarDriving::OnTriggerEnter(const Contact& contact) {
  if (isRewinding || !isTrafficOrPlayer(contact)) return;
  IsRunnable = false;
  brakeCar();
}

void AICarDriving::OnTriggerExit(const Contact& contact) {
  if (isTrafficOrPlayer(contact) && !isRewinding) IsRunnable = true;
}

}  // namespace vm
