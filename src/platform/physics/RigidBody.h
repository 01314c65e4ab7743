#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace vm {

class SceneObject;
struct BodyRecord;

/// Puts its object under the physics' control: after every step the object's
/// transform follows the body. The colliders on the object and on descendants
/// without their own body form its shape. Setting the object's pose from code
/// teleports the body before the next step; its velocity is kept.
class RigidBody : public Component {
  VM_COMPONENT(RigidBody)
 public:
  /// Kilograms; read before every step.
  float mass = 1;
  /// Linear damping per second (0: none).
  float drag = 0;
  /// Angular damping per second.
  float angularDrag = 0.05f;

  ~RigidBody() override;

  /// World-space linear velocity, metres per second.
  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  /// World-space angular velocity, radians per second.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);

  /// Kinematic: physics no longer moves the body; code may, and it still pushes
  /// dynamic bodies and touches triggers. A velocity set while kinematic is kept and
  /// applies when the body turns dynamic again.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);

  /// Centre of mass in the object's local space. Until set, the centre of the colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 local);

  /// A force in newtons at the centre of mass, for the next step.
  void addForce(Vec3 force);
  /// A force in newtons at a world point, for the next step (it also turns the body).
  void addForceAtPosition(Vec3 force, Vec3 worldPoint);
  /// A torque in newton metres, world axes, for the next step.
  void addTorque(Vec3 torque);

  void OnEnable() override;
  void OnDisable() override;

  /// The body on `object` or on its nearest ancestor that has one; nullptr when none.
  static RigidBody* attachedTo(const SceneObject& object);

 private:
  friend class PhysicsRegistry;
  friend class SceneSync;

  BodyRecord* record_ = nullptr;
  bool kinematic_ = false;
  bool comSet_ = false;
  Vec3 com_;
  /// Velocities while the body is outside the world or kinematic.
  Vec3 heldVelocity_;
  Vec3 heldAngularVelocity_;
};

}  // namespace vm
