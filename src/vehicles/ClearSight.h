#pragma once

#include "platform/core/Component.h"

namespace vm {

/// On the camera: every object with a renderer that lies on the ray from the
/// camera towards the car turns semi-transparent while it is in the way.
class ClearSight : public Component {
  VM_COMPONENT(ClearSight)
 public:
  /// Length of the ray, metres.
  float DistanceToPlayer = 5;

  void Update() override;
};

}  // namespace vm
