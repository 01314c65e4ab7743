#include "platform/physics/WheelCollider.h"

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"

namespace vm {

VM_DEFINE_COMPONENT(WheelCollider)

void WheelCollider::describe(Describe<WheelCollider>& d) {
  d.field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("center", &WheelCollider::center)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("suspensionDamper", &WheelCollider::suspensionDamper)
      .field("mass", &WheelCollider::mass)
      .field("grip", &WheelCollider::grip);
  d.property("rpm", [](const WheelCollider& w) { return w.rpm(); }).property("isGrounded", [](const WheelCollider& w) {
    return w.isGrounded();
  });
}

WheelCollider::~WheelCollider() {
  if (record_) engine().physics().impl().removeWheel(*this);
}

void WheelCollider::OnEnable() { engine().physics().impl().addWheel(*this); }

void WheelCollider::OnDisable() { engine().physics().impl().removeWheel(*this); }

float WheelCollider::rpm() const { return record_ ? record_->rpm : 0; }

bool WheelCollider::isGrounded() const { return record_ && record_->grounded && record_->ground; }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  if (!isGrounded()) return false;
  hit.collider = record_->ground.get();
  hit.point = record_->point;
  hit.normal = record_->normal;
  hit.force = record_->force;
  return true;
}

RigidBody* WheelCollider::attachedRigidBody() const { return RigidBody::attachedTo(object()); }

}  // namespace vm
