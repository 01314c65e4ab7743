#pragma once

#include "platform/physics/Collider.h"

namespace vm {

/// A sphere; a non-uniform scale takes the largest axis.
class SphereCollider : public Collider {
  VM_COMPONENT(SphereCollider)
 public:
  /// Centre in the object's local space, before scale.
  Vec3 center;
  /// Before scale.
  float radius = 0.5f;

  ColliderShape shape() const override;
};

}  // namespace vm
