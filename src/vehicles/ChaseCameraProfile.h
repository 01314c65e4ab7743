#pragma once

#include "platform/core/Component.h"

namespace vm {

/// A car's own chase view: the distance and height the chase camera takes for
/// it when the player picks the standard view.
class ChaseCameraProfile : public Component {
  VM_COMPONENT(ChaseCameraProfile)
 public:
  /// Metres behind the car.
  float followDistance = 6;
  /// Metres above the car.
  float followHeight = 2.5f;
};

}  // namespace vm
