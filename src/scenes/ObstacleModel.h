#pragma once

#include "platform/core/Component.h"
#include "scenes/LevelLayout.h"

namespace vm {

/// Sits on a placed obstacle or solid and tells how it is drawn: a cone, a barrier, a parked car of
/// some body and paint. The object's box collider is the model's bounds.
class ObstacleModel : public Component {
  VM_COMPONENT(ObstacleModel)
 public:
  ObstacleLook look;
};

}  // namespace vm
