#include "platform/physics/BodyProperties.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/RigidBody.h"

namespace vm {

namespace {

/// Unity-style damping per second (v' = v / (1 + d dt)) as Bullet's per-second fraction.
btScalar bulletDamping(float perSecond) { return std::clamp(1.0f - std::exp(-std::max(perSecond, 0.0f)), 0.0f, 1.0f); }

}  // namespace

void setKinematicFlags(btDiscreteDynamicsWorld& world, BodyRecord& b) {
  const bool wasInWorld = b.inWorld;
  if (wasInWorld) world.removeRigidBody(b.body.get());
  int flags = b.body->getCollisionFlags();
  if (b.rb->isKinematic())
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  applyMass(b);
  if (b.rb->isKinematic()) {
    b.body->setLinearVelocity({0, 0, 0});
    b.body->setAngularVelocity({0, 0, 0});
    // Its pose is code's from now on: the next step reads it.
    b.poseStamp = ~0ull;
  }
  if (wasInWorld) {
    world.addRigidBody(b.body.get());
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void applyMass(BodyRecord& b) {
  const RigidBody& rb = *b.rb;
  if (rb.isKinematic()) {
    b.body->setMassProps(0, {0, 0, 0});
    // Bullet marks massless bodies static; a kinematic one must stay movable.
    b.body->setCollisionFlags(b.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  } else {
    const btScalar mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
  }
  b.body->updateInertiaTensor();
  b.body->setDamping(bulletDamping(rb.drag), bulletDamping(rb.angularDrag));
  b.appliedMass = rb.mass;
  b.appliedDrag = rb.drag;
  b.appliedAngularDrag = rb.angularDrag;
}

}  // namespace vm
