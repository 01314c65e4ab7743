#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec3.h"

namespace vm {

class RigidBody;
struct ColliderRecord;

/// The geometry a collider stands for, in its object's local space before scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh, Plane };
  Kind kind = Kind::Box;
  Vec3 center;
  /// Box: full edge lengths.
  Vec3 size;
  /// Sphere and capsule.
  float radius = 0;
  /// Capsule: end to end, caps included.
  float height = 0;
  /// Capsule: 0 = x, 1 = y, 2 = z.
  int direction = 1;
  /// Mesh: triangle corners and three indices per triangle; owned by the collider.
  const std::vector<Vec3>* vertices = nullptr;
  const std::vector<int>* indices = nullptr;
};

/// A shape that takes part in physics. On an object with a RigidBody (or below
/// one, without a body of its own) it is part of that body; otherwise it is
/// static. A trigger detects overlaps and has no contact response.
///
/// The shape is read when the collider joins the world; call `shapeChanged`
/// after changing its fields later (a change of `isTrigger` or of the object's
/// scale is noticed by itself). Triggers report overlaps with colliders that
/// belong to a rigid body (static against static is never tested), and colliders
/// of one body never touch each other.
class Collider : public Component {
 public:
  bool isTrigger = false;

  ~Collider() override;

  /// The body this collider belongs to: on its object or its nearest ancestor; nullptr when static.
  RigidBody* attachedRigidBody() const;
  /// What the collider stands for; the concrete classes fill it from their fields.
  virtual ColliderShape shape() const = 0;
  /// Rebuilds the collider's physics shape from its fields before the next step.
  void shapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsRegistry;

  ColliderRecord* record_ = nullptr;
};

}  // namespace vm
