#pragma once

#include "platform/core/Component.h"

namespace vm {

/// The driving effects' switches for the play scene (one per scene).
class VehicleSettings : public Component {
  VM_COMPONENT(VehicleSettings)
 public:
  /// No skid marks are left from now on; a rewind sets it and nothing clears it.
  bool skidmarksOff = false;
};

}  // namespace vm
