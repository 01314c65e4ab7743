/*
 * A step runs as three passes over the registry's bodies: wheel settings in, vehicles and world
 * advanced, poses and wheel contacts out.
 */
#include "platform/physics/WorldStepper.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRig.h"

namespace vm {

void WorldStepper::pushWheelSettings() {
  for (const auto& b : registry_.bodies())
    if (b->vehicle) b->vehicle->pushWheelSettings(stepSeconds_);
}

void WorldStepper::stepWorld(btScalar step) {
  for (const auto& b : registry_.bodies())
    if (b->vehicle && b->inWorld) b->vehicle->update(step);
  // With zero substeps Bullet advances by exactly `step` in one go, with no leftover time or
  // interpolation.
  world_.stepSimulation(step, 0);
  // Ray casts until the next step see the bodies where the step left them.
  world_.updateAabbs();
}

void WorldStepper::writeBack() {
  for (const auto& b : registry_.bodies()) {
    if (!b->inWorld) continue;
    // A kinematic body's object keeps its own pose, but its wheels are still read below.
    if (!b->rb->isKinematic()) {
      const btTransform& t = b->body->getWorldTransform();
      const Quat rotation = fromBt(t.getRotation());
      // Bullet's origin is the centre of mass: at height 1 with an unturned offset of 0.3, the
      // object sits at 0.7.
      const Vec3 position = fromBt(t.getOrigin()) - rotation.rotate(fromBt(b->comOffset));
      SceneObject& object = b->rb->object();
      object.transform().setPositionAndRotation(position, rotation);
      b->poseStamp = chainStamp(object);
    }
    if (b->vehicle) b->vehicle->readWheels();
  }
}

}  // namespace vm
