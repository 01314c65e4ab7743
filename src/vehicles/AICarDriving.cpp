/*
 * Drives a car from waypoint to waypoint, one step per Update. Steering comes first, because the
 * speed step reads the new steer angle to choose between the straight and the turning target. The
 * trigger callbacks, the accident check and the rewind moves don't drive the car themselves: they
 * set runnable_ and rewinding_, and the next Update answers by driving, letting the wheels roll or
 * braking. setUp has to come before Start, which reads the route, the centre of mass marker and
 * runnable_.
 */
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
  // The texts are the names the state hash reads fields by, so they stay as they are even where a
  // member is called something else. "deaccelarationSpeed" is the brake torque that driving uses;
  // "brakeTroue" is not.
  d.field("Speed", &AICarDriving::speed_)
      .field("TurnSpeed", &AICarDriving::turnSpeed_)
      .field("maxTorque", &AICarDriving::motorTorque_)
      .field("brakeTroue", &AICarDriving::unusedBrakeTorque_)
      .field("deaccelarationSpeed", &AICarDriving::brakeTorque_)
      .field("distance", &AICarDriving::reachDistance_)
      .field("TopSpeed", &AICarDriving::topSpeed_)
      .field("TurnRotate", &AICarDriving::turnRotate_)
      .field("COM", &AICarDriving::centerOfMass_)
      .field("WC", &AICarDriving::wheels_)
      .field("Path", &AICarDriving::path_)
      .field("PathGroup", &AICarDriving::route_)
      .field("currentObj", &AICarDriving::waypoint_)
      .field("maxSteer", &AICarDriving::maxSteer_)
      .field("IsRunnable", &AICarDriving::runnable_)
      .field("CurrentLoop", &AICarDriving::loop_)
      .field("isRewinding", &AICarDriving::rewinding_)
      .property("newSteer", [](const AICarDriving& c) { return c.newSteer_; })
      .op("ResetMe", &AICarDriving::ResetMe)
      .op("brakeCar", &AICarDriving::brakeCar)
      .routine("AccidentCheck", &AICarDriving::AccidentCheck);
}

void AICarDriving::setUp(const Setup& setup) {
  wheels_ = setup.wheels;
  centerOfMass_ = setup.centerOfMass;
  route_ = setup.route;
  loop_ = setup.loop;
  topSpeed_ = setup.topSpeed;
  turnSpeed_ = setup.turnSpeed;
  reachDistance_ = setup.reachDistance;
  motorTorque_ = setup.motorTorque;
  brakeTorque_ = setup.brakeTorque;
  runnable_ = setup.runnable;
}

void AICarDriving::startDriving() {
  // Start launches the accident check just for cars that are runnable by then, so a car woken
  // later needs it launched here.
  runnable_ = true;
  startRoutine("AccidentCheck");
}

void AICarDriving::Start() {
  startPosition_ = transform().position();
  startRotation_ = transform().rotation();
  body_ = object().getComponent<RigidBody>();
  // The marker's world position is turned into the car's own coordinates first.
  if (body_ && centerOfMass_)
    body_->setCenterOfMass(transform().inverseTransformPoint(centerOfMass_->transform().position()));
  collectPath();
  // The first accident check thus measures movement from the start position.
  lastCheckPosition_ = transform().position();
  startWaypoint_ = 0;
  if (runnable_) startRoutine("AccidentCheck");
}

void AICarDriving::collectPath() {
  path_.clear();
  SceneObject* group = route_.get();
  if (!group) return;
  SceneObject* self = &object();
  group->walk(
      [&](SceneObject& o) {
        // The car may itself sit below the route group; without this test it would become its own
        // waypoint. The visiting order is the driving order, and inactive objects are left out.
        if (&o != self) path_.emplace_back(&o);
      },
      Visit::ActiveOnly);
}

void AICarDriving::Update() {
  const bool rewinding = rewinding_;
  // A car at its route's end (or without a route) has nowhere to steer to:
  // made runnable again, it stays where it is, braked.
  if (runnable_ && hasTarget()) {
    steerAtWaypoint();
    if (!rewinding) {
      driveAtTargetSpeed();
    } else {
      setWheelTorques(0, 0);  // the recorder carries the car; its wheels roll free
    }
  } else if (!rewinding) {
    // During a rewind the brake stays off, even when the car is not runnable or has no target.
    brakeCar();
  }
}

bool AICarDriving::hasTarget() const {
  return waypoint_ >= 0 && static_cast<std::size_t>(waypoint_) < path_.size() &&
         path_[static_cast<std::size_t>(waypoint_)];
}

void AICarDriving::holdForRewind() {
  runnable_ = false;
  stopRoutine("AccidentCheck");
}

void AICarDriving::carryBack() {
  runnable_ = true;
  rewinding_ = true;
}

void AICarDriving::driveOn() {
  runnable_ = true;
  rewinding_ = false;
  startRoutine("AccidentCheck");
}

void AICarDriving::steerAtWaypoint() {
  // Needs hasTarget() to have been true in this Update, since the index and the reference are used
  // unchecked.
  Vec3 target = path_[static_cast<std::size_t>(waypoint_)]->transform().position();
  // Levelled to the car's height, so a waypoint above or below the road doesn't add to the
  // distance.
  target.y = transform().position().y;
  const Vec3 rel = transform().inverseTransformPoint(target);
  // The angle follows the sideways share of the distance: a target 3 to the right and 4 ahead has
  // reach 5, so with maxSteer_ 50 the wheels turn 50 * 3 / 5 = 30 degrees.
  const float reach = rel.length();
  // Standing on the waypoint gives no direction: steer straight rather than NaN.
  newSteer_ = reach > 0 ? maxSteer_ * rel.x / reach : 0;
  for (std::size_t i = 0; i < 2; ++i)
    if (wheels_[i]) wheels_[i]->steerAngle = newSteer_;
  if (reach <= reachDistance_) ++waypoint_;
  // Without a loop the index stays one past the end, which keeps hasTarget() false. The current
  // Update still finishes its driving step; braking begins with the next one.
  if (static_cast<std::size_t>(waypoint_) >= path_.size()) {
    if (loop_ == Loop::No) {
      runnable_ = false;
    } else {
      waypoint_ = 0;
    }
  }
}

void AICarDriving::driveAtTargetSpeed() {
  speed_ = body_ ? body_->velocity().length() * 3.6f : 0;
  float target = topSpeed_;
  float turnHelp = 0;
  // The limits differ by side: 1.5 degrees counts as a right turn, while -1.5 still counts as
  // straight.
  if (newSteer_ > 1) {
    target = turnSpeed_;
    turnHelp = turnRotate_;
  } else if (newSteer_ < -2) {
    target = turnSpeed_;
    turnHelp = -turnRotate_;
  }
  if (speed_ < target) {
    setWheelTorques(0, motorTorque_);
  } else {
    setWheelTorques(brakeTorque_, 0);
  }
  if (turnHelp != 0) {
    // Scaled by the frame time: 15 degrees per second over a 0.02 s frame gives 0.3 degrees.
    transform().rotateLocal(Vec3::up(), turnHelp * static_cast<float>(engine().time().deltaTime()));
  }
}

void AICarDriving::setWheelTorques(float brake, float motor) {
  for (const auto& wheel : wheels_) {
    if (!wheel) continue;
    // Both torques are written together so that neither survives from the previous mode.
    wheel->brakeTorque = brake;
    wheel->motorTorque = motor;
  }
}

void AICarDriving::brakeCar() { setWheelTorques(kFullBrakeTorque, 0); }

void AICarDriving::ResetMe() {
  if (!resettable_) return;
  transform().setPosition(startPosition_);
  transform().setRotation(startRotation_);
  runnable_ = true;
  waypoint_ = startWaypoint_;
}

Routine AICarDriving::AccidentCheck() {
  co_await WaitForSeconds{resetTime_};
  const Vec3 now = transform().position();
  // Height is ignored. An x of 12.341 and one of 12.344 both round to 12.34 and count as unmoved.
  if (roundToCentimetres(now.x) == roundToCentimetres(lastCheckPosition_.x) &&
      roundToCentimetres(now.z) == roundToCentimetres(lastCheckPosition_.z)) {
    ResetMe();
  }
  // Read again instead of using `now`, because ResetMe may just have moved the car.
  lastCheckPosition_ = transform().position();
}

void AICarDriving::OnTriggerEnter(const Contact& contact) {
  if (rewinding_ || !isTrafficOrPlayer(contact)) return;
  runnable_ = false;
  // Brakes at once instead of waiting for the next Update.
  brakeCar();
}

void AICarDriving::OnTriggerExit(const Contact& contact) {
  if (isTrafficOrPlayer(contact) && !rewinding_) runnable_ = true;
}

}  // namespace vm
