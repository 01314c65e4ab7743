#pragma once

#include "platform/physics/Collider.h"

namespace vm {

/// A box, axis-aligned in its object's space.
class BoxCollider : public Collider {
  VM_COMPONENT(BoxCollider)
 public:
  /// Centre in the object's local space, before scale.
  Vec3 center;
  /// Full edge lengths before scale.
  Vec3 size{1, 1, 1};

  ColliderShape shape() const override;
};

}  // namespace vm
