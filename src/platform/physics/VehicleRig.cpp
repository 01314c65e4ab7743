// The wheels on Bullet's raycast vehicle: its suspension, tyre friction, drive and
// brake impulses act on the car's rigid body. The game's wheel collider speaks in
// torques and spring rates; Bullet in forces, impulses and rates per unit of mass.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/SceneObject.h"
#include "platform/physics/RayQueries.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRig.h"
#include "platform/physics/WheelCollider.h"

namespace vm {

namespace {

/// Share of the tyres' sideways force that rolls the body; less than 1 keeps small cars upright.
constexpr btScalar kRollInfluence = 0.1f;
/// Bullet clips the suspension force; this is far above any car's load.
constexpr btScalar kMaxSuspensionForce = 1e7f;
constexpr btScalar kMinRadius = 0.01f;
/// Per-step spin decay of a wheel in the air.
constexpr float kAirSpinDecay = 0.99f;
constexpr float kRadPerSecondToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);

}  // namespace

void* WheelRayCaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  btVector3 normal;
  btScalar fraction = 0;
  ColliderRecord* c = rays_.nearestHit(from, to, {.includeTriggers = false, .skip = &body_}, normal, fraction);
  if (next_ < hits_.size()) hits_[next_] = c ? c->collider : nullptr;
  ++next_;
  if (!c) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, fraction);
  result.m_hitNormalInWorld = normal;
  result.m_distFraction = fraction;
  return c;
}

void WheelRayCaster::beginUpdate(int wheelCount) {
  hits_.assign(static_cast<std::size_t>(wheelCount), nullptr);
  next_ = 0;
}

Collider* WheelRayCaster::hit(int wheel) const {
  return wheel >= 0 && wheel < static_cast<int>(hits_.size()) ? hits_[static_cast<std::size_t>(wheel)] : nullptr;
}

VehicleRig::VehicleRig(const RayQueries& rays, BodyRecord& b) : body(b), caster(rays, b), placements(b.wheels.size()) {
  vehicle = std::make_unique<btRaycastVehicle>(tuning, body.body.get(), &caster);
  vehicle->setCoordinateSystem(0, 1, 2);
  for (std::size_t w = 0; w < body.wheels.size(); ++w) {
    btWheelInfo& info = vehicle->addWheel({0, 0, 0}, {0, -1, 0}, {-1, 0, 0}, 0.2f, 0.35f, tuning, false);
    // Bullet leaves these unset until the wheel's first ray cast, but the wheel
    // settings read the suspension force (the grip bound) before that.
    info.m_wheelsSuspensionForce = 0;
    info.m_skidInfo = 1;
    info.m_clippedInvContactDotSuspension = 1;
    info.m_suspensionRelativeVelocity = 0;
    info.m_raycastInfo = {};
  }
}

VehicleRig::~VehicleRig() = default;

const VehicleRig::WheelPlacement& VehicleRig::placement(std::size_t w, const WheelCollider& wc) {
  WheelPlacement& p = placements[w];
  const SceneObject& car = body.rb->object();
  const unsigned long long stamp = chainStamp(wc.object(), &car);
  if (p.stamp == stamp && p.center == wc.center && p.comOffset == body.comOffset && p.carScale == body.builtScale)
    return p;
  // From the wheel up to the car: its centre and turn in the car's space. The body's frame is
  // the car's pose without scale, moved by the centre of mass (exact while the car's ancestors
  // are unscaled or scaled evenly).
  Vec3 point = wc.center;
  Quat turn = Quat::identity();
  float scaleY = 1;
  for (const SceneObject* o = &wc.object(); o && o != &car; o = o->parent()) {
    const Transform& t = o->transform();
    point = t.localPosition() + t.localRotation().rotate(point.scaled(t.localScale()));
    turn = t.localRotation() * turn;
    scaleY *= t.localScale().y;
  }
  p = {stamp, wc.center, body.comOffset, body.builtScale, toBt(point.scaled(body.builtScale)) - body.comOffset,
       toBt(turn.rotate(-Vec3::up())),
       // Bullet's axle points left for a wheel rolling forward.
       toBt(turn.rotate(-Vec3::right())), std::abs(scaleY * body.builtScale.y)};
  return p;
}

void VehicleRig::update(btScalar step) {
  caster.beginUpdate(vehicle->getNumWheels());
  if (body.body->getInvMass() > 0) {
    vehicle->updateVehicle(step);
    return;
  }
  // A kinematic car takes no forces, but its wheels still find the ground.
  for (int w = 0; w < vehicle->getNumWheels(); ++w) {
    vehicle->updateWheelTransform(w, false);
    vehicle->rayCast(vehicle->getWheelInfo(w));
    vehicle->getWheelInfo(w).m_wheelsSuspensionForce = 0;
  }
}

void VehicleRig::pushWheelSettings(double step) {
  const btScalar invMass = body.body->getInvMass();
  const btScalar mass = invMass > 0 ? 1 / invMass : 1;
  for (std::size_t w = 0; w < body.wheels.size(); ++w) {
    const WheelCollider& wc = *body.wheels[w]->wheel;
    const WheelPlacement& place = placement(w, wc);
    const btScalar scale = place.scale;
    btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(w));
    info.m_chassisConnectionPointCS = place.connection;
    info.m_wheelDirectionCS = place.direction;
    info.m_wheelAxleCS = place.axle;
    const btScalar rest = std::max(wc.suspensionDistance, 0.0f) * scale;
    const btScalar radius = std::max(wc.radius * scale, kMinRadius);
    info.m_suspensionRestLength1 = rest;
    info.m_maxSuspensionTravelCm = rest * 100;
    info.m_wheelsRadius = radius;
    info.m_suspensionStiffness = std::max(wc.suspensionSpring, 0.0f) / mass;
    info.m_wheelsDampingCompression = std::max(wc.suspensionDamper, 0.0f) / mass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_frictionSlip = std::max(wc.grip, 0.0f);
    info.m_rollInfluence = kRollInfluence;
    info.m_maxSuspensionForce = kMaxSuspensionForce;
    info.m_steering = wc.steerAngle * kDegToRad;
    // Bullet's brake is the largest rolling-friction impulse of one step; it acts only
    // while the engine force is 0, so a braking wheel gets no drive. Bullet bounds
    // neither by the tyre's grip when the car goes straight, so both are bounded here
    // by grip times the wheel's load in the last step: a huge brake torque locks the
    // wheel, it does not stop the car dead.
    const btScalar gripForce = info.m_frictionSlip * info.m_wheelsSuspensionForce;
    const float brake = std::max(wc.brakeTorque, 0.0f);
    info.m_brake = static_cast<btScalar>(std::min(brake / radius, gripForce) * step);
    info.m_engineForce = brake > 0 ? 0 : std::clamp(wc.motorTorque / radius, -gripForce, gripForce);
  }
}

void VehicleRig::readWheels() {
  const btTransform& chassis = body.body->getWorldTransform();
  for (std::size_t w = 0; w < body.wheels.size(); ++w) {
    WheelRecord& record = *body.wheels[w];
    const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(w));
    // The ray was cast where the car stood before the step; the car has moved since.
    record.rayCast = true;
    record.rayOrigin = fromBt(chassis * info.m_chassisConnectionPointCS);
    record.rayDirection = fromBt(chassis.getBasis() * info.m_wheelDirectionCS);
    record.rayLength = info.getSuspensionRestLength() + info.m_wheelsRadius;
    Collider* ground = caster.hit(static_cast<int>(w));
    record.grounded = info.m_raycastInfo.m_isInContact && ground;
    if (record.ground.get() != ground) record.ground = ground;  // most steps stand on the same ground
    if (!record.grounded) {
      record.force = 0;
      record.rpm *= kAirSpinDecay;
      continue;
    }
    const btVector3& contact = info.m_raycastInfo.m_contactPointWS;
    const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
    record.point = fromBt(contact);
    record.normal = fromBt(normal);
    record.force = info.m_wheelsSuspensionForce;
    // The wheel rolls with the ground speed along its own (steered) heading.
    const btVector3 axle = -info.m_worldTransform.getBasis().getColumn(0);
    btVector3 heading = normal.cross(axle);
    if (heading.fuzzyZero()) continue;
    heading.normalize();
    const btVector3 velocity = body.body->getVelocityInLocalPoint(contact - body.body->getCenterOfMassPosition());
    record.rpm = heading.dot(velocity) / info.m_wheelsRadius * kRadPerSecondToRpm;
  }
}

}  // namespace vm
