#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace vm {

/// A static triangle mesh for ground and ramps (static only: it is never part of a body).
class MeshCollider : public Collider {
  VM_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  /// Three vertex indices per triangle.
  std::vector<int> indices;

  ColliderShape shape() const override;
};

}  // namespace vm
