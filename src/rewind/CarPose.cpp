/*
 * Copies a car's placement and velocity into a CarPose and back, for both recorders.
 */
#include "rewind/CarPose.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/RigidBody.h"

namespace vm {

CarPose captureCarPose(const SceneObject& car, const RigidBody* body) {
  return {car.transform().position(), car.transform().eulerAngles(), body ? body->velocity() : Vec3::zero()};
}

void applyCarPose(SceneObject& car, RigidBody* body, const CarPose& pose) {
  car.transform().setPosition(pose.position);
  car.transform().setEulerAngles(pose.eulerAngles);
  // Without a body, the recorded zero velocity is left unused.
  if (body) body->setVelocity(pose.velocity);
}

}  // namespace vm
