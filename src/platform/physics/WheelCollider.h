#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"
#include "platform/physics/PhysicsWorld.h"

namespace vm {

class Collider;
class RigidBody;
struct WheelRecord;

/// A wheel of a car, on a child object of the car's rigid body: a suspension ray
/// cast down the object's -up from `center`, reaching `suspensionDistance +
/// radius` (times the object's y scale). Its suspension, tyre grip, motor and
/// brake act on the car through real forces on the body. The ray ignores
/// triggers and the car's own colliders.
class WheelCollider : public Component {
  VM_COMPONENT(WheelCollider)
 public:
  /// Metres, before scale.
  float radius = 0.35f;
  /// Suspension travel, metres before scale; the wheel hangs this far below `center` at full extension.
  float suspensionDistance = 0.2f;
  /// Top of the suspension travel in the object's local space.
  Vec3 center;
  /// Newton metres; positive drives forward. Drive force = torque / radius.
  float motorTorque = 0;
  /// Newton metres, 0 or more; a huge value stops the wheel firmly.
  float brakeTorque = 0;
  /// Degrees about the wheel's up; positive steers right.
  float steerAngle = 0;
  /// Spring rate, newtons per metre of compression.
  float suspensionSpring = 35000;
  /// Damper rate, newton seconds per metre.
  float suspensionDamper = 4500;
  /// Kilograms; kept for scenes, the wheel's inertia is not simulated.
  float mass = 20;
  /// Tyre grip: the largest tyre force as a multiple of the wheel's load.
  float grip = 1.2f;

  /// What the wheel stands on.
  struct WheelHit {
    Collider* collider = nullptr;
    /// World point of the tyre's contact.
    Vec3 point;
    /// World normal of the ground.
    Vec3 normal;
    /// Suspension force, newtons.
    float force = 0;
  };

  ~WheelCollider() override;

  /// Revolutions per minute of the wheel's spin; positive rolling forward.
  float rpm() const;
  /// The wheel touches a non-trigger collider.
  bool isGrounded() const;
  /// The ground under the wheel after the last step; false while in the air.
  bool getGroundHit(WheelHit& hit) const;
  /// The car's body this wheel belongs to: on its object or its nearest ancestor.
  RigidBody* attachedRigidBody() const;

  /// What `PhysicsWorld::raycast(origin, direction, maxDistance, hit)` answers for a ray
  /// along this wheel's suspension, mostly without casting into the world: the ground
  /// comes from the wheel's own suspension ray of the last step (the ground's surface
  /// there, met from `origin`), and only triggers and the car's own colliders are looked
  /// for along the way. Empty when the last step cannot tell: the wheel has had no
  /// suspension ray yet, the ray is of another length or direction, or the wheel was
  /// moved since the step by more than a nudge. The ground being read as flat around
  /// the last contact, a step, kerb or body that comes under the wheel within one step
  /// shows a step later.
  std::optional<bool> raycastAlongSuspension(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsRegistry;

  WheelRecord* record_ = nullptr;
};

}  // namespace vm
