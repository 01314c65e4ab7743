#pragma once

#include "platform/physics/Collider.h"

namespace vm {

/// A capsule along one local axis; `height` includes both caps.
class CapsuleCollider : public Collider {
  VM_COMPONENT(CapsuleCollider)
 public:
  /// Centre in the object's local space, before scale.
  Vec3 center;
  /// Before scale.
  float radius = 0.5f;
  float height = 2;
  /// 0 = x, 1 = y, 2 = z.
  int direction = 1;

  ColliderShape shape() const override;
};

}  // namespace vm
