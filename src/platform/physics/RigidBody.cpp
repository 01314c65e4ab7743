/*
 * Gives game code a body's velocity, centre of mass and forces in front of the Bullet body that
 * its record holds. Enabling and disabling go through the registry. With a record and kinematic
 * off, velocities and forces go straight to Bullet; otherwise velocities are held in the component
 * and forces are dropped. A new centre of mass only leaves marks for the next sync to act on.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BodyProperties.h"
#include "platform/physics/PhysicsInternal.h"

namespace vm {

VM_DEFINE_COMPONENT(RigidBody)

void RigidBody::describe(Describe<RigidBody>& d) {
  d.field("mass", &RigidBody::mass).field("drag", &RigidBody::drag).field("angularDrag", &RigidBody::angularDrag);
  d.property("velocity", [](const RigidBody& b) { return b.velocity(); })
      .property("angularVelocity", [](const RigidBody& b) { return b.angularVelocity(); })
      .property("isKinematic", [](const RigidBody& b) { return b.isKinematic(); })
      .property("centerOfMass", [](const RigidBody& b) { return b.centerOfMass(); });
}

RigidBody::~RigidBody() {
  if (record_) engine().physics().impl().registry.removeBody(*this);
}

RigidBody* RigidBody::attachedTo(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* body = o->getComponent<RigidBody>()) return body;
  return nullptr;
}

void RigidBody::OnEnable() { engine().physics().impl().registry.addBody(*this); }

void RigidBody::OnDisable() { engine().physics().impl().registry.removeBody(*this); }

Vec3 RigidBody::velocity() const {
  return record_ && !kinematic_ ? fromBt(record_->body->getLinearVelocity()) : heldVelocity_;
}

void RigidBody::setVelocity(Vec3 velocity) {
  if (record_ && !kinematic_)
    record_->body->setLinearVelocity(toBt(velocity));
  else
    heldVelocity_ = velocity;
}

Vec3 RigidBody::angularVelocity() const {
  return record_ && !kinematic_ ? fromBt(record_->body->getAngularVelocity()) : heldAngularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
  if (record_ && !kinematic_)
    record_->body->setAngularVelocity(toBt(velocity));
  else
    heldAngularVelocity_ = velocity;
}

void RigidBody::setKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  if (kinematic) {
    // Must run before the flag flips: the getters still read Bullet now, and would return the old
    // held values afterwards.
    heldVelocity_ = velocity();
    heldAngularVelocity_ = angularVelocity();
  }
  kinematic_ = kinematic;
  if (!record_) return;
  setKinematicFlags(engine().physics().impl().world, *record_);
  if (!kinematic) {
    record_->body->setLinearVelocity(toBt(heldVelocity_));
    record_->body->setAngularVelocity(toBt(heldAngularVelocity_));
  }
}

Vec3 RigidBody::centerOfMass() const {
  if (comSet_ || !record_) return com_;
  const Vec3 offset = fromBt(record_->comOffset);
  const Vec3 s = record_->builtScale;
  // The record's offset includes the scale it was built with, so it is divided out: 3 at scale 2
  // gives 1.5. An axis scaled to zero gives 0 instead of a division by zero.
  auto unscale = [](float v, float scale) { return scale != 0.0f ? v / scale : 0.0f; };
  return {unscale(offset.x, s.x), unscale(offset.y, s.y), unscale(offset.z, s.z)};
}

void RigidBody::setCenterOfMass(Vec3 local) {
  com_ = local;
  comSet_ = true;
  if (!record_) return;
  // Both marks are needed: the structure mark makes the sync run assignStructure, which then
  // rebuilds the bodies whose shape is dirty.
  record_->shapeDirty = true;
  engine().physics().impl().registry.markStructureDirty();
}

void RigidBody::addForce(Vec3 force) {
  if (record_ && !kinematic_) record_->body->applyCentralForce(toBt(force));
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
  if (!record_ || kinematic_) return;
  // From the centre of mass as the component holds it: a new one reaches Bullet only at the next step.
  const Vec3 arm = worldPoint - transform().transformPoint(centerOfMass());
  record_->body->applyCentralForce(toBt(force));
  // An arm of (2, 0, 0) and a force of (0, 10, 0) give a torque of (0, 0, 20).
  record_->body->applyTorque(toBt(arm.cross(force)));
}

void RigidBody::addTorque(Vec3 torque) {
  if (record_ && !kinematic_) record_->body->applyTorque(toBt(torque));
}

}  // namespace vm
