/*
 * The values a wheel reports come from a record that VehicleRig::readWheels fills after a world
 * step, so between steps they describe the last one, and without a record they fall back to zero
 * or false. The suspension ray query reuses that record too: it treats the ground last touched as
 * a flat plane, meets the new ray with it, and searches only the colliders the suspension ray
 * skips.
 */
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Describe.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRig.h"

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
  // A wheel that still has a record is taken out here, because the vehicle code reaches the
  // component through a pointer in that record.
  if (record_) engine().physics().impl().registry.removeWheel(*this);
}

void WheelCollider::OnEnable() { engine().physics().impl().registry.addWheel(*this); }

void WheelCollider::OnDisable() { engine().physics().impl().registry.removeWheel(*this); }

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

std::optional<bool> WheelCollider::raycastAlongSuspension(Vec3 origin, Vec3 direction, float maxDistance,
                                                          RaycastHit& hit) const {
  const WheelRecord* r = record_;
  const Vec3 unit = direction.normalized();
  // Written as a negation so that a NaN distance is turned away along with zero and negative ones.
  if (!r || !r->rayCast || !r->body || !(maxDistance > 0)) return std::nullopt;
  // The tolerance is 0.1 mm up to one metre and grows with the length beyond that: 0.5 mm at 5 m.
  if (std::abs(maxDistance - r->rayLength) > 1e-4f * std::max(1.0f, maxDistance)) return std::nullopt;
  if ((origin - r->rayOrigin).length() > kWheelNudge || unit.dot(r->rayDirection) < kWheelNudgeCosine)
    return std::nullopt;

  // The ground: where the ray meets the surface the step's ray touched.
  float reach = maxDistance;
  Collider* ground = nullptr;
  if (r->grounded) {
    ground = r->ground.get();
    const float facing = unit.dot(r->normal);
    // The ray must run against the normal (straight down on level ground gives -1); near 0 it
    // skims the surface and the division below would blow up.
    if (!ground || !(facing < -1e-3f)) return std::nullopt;
    // Ray meets plane: from 0.5 above level ground, straight down, this is -0.5 / -1 = 0.5.
    const float along = (r->point - origin).dot(r->normal) / facing;
    if (along < 0) return std::nullopt;
    if (along <= maxDistance)
      reach = along;
    else
      ground = nullptr;
  }

  // Triggers and the car's own colliders, which the suspension ray passes through, up to the ground.
  PhysicsWorld::Impl& impl = engine().physics().impl();
  impl.sync.ensureSynced();
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + unit * reach);
  btVector3 normal;
  btScalar fraction = 0;
  if (ColliderRecord* c = impl.rays.nearestNearWheels(*r->body, from, to, normal, fraction)) {
    // The fraction is of the shortened ray, so the distance scales by `reach`, not `maxDistance`:
    // 0.4 of a 0.5 reach is 0.2.
    hit = {c->collider, fromBt(from.lerp(to, fraction)), fromBt(normal), fraction * reach};
    return true;
  }
  // False is a definite miss, whereas an empty result leaves the answer open.
  if (!ground) return false;
  hit = {ground, origin + unit * reach, r->normal, reach};
  return true;
}

}  // namespace vm
