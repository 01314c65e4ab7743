#pragma once

#include "platform/physics/Collider.h"

namespace vm {

/// An infinite static plane through its object's origin, facing the object's up; for wide ground (static only).
class PlaneCollider : public Collider {
  VM_COMPONENT(PlaneCollider)
 public:
  ColliderShape shape() const override;
};

}  // namespace vm
