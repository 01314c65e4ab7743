#pragma once

#include "platform/core/Component.h"

namespace vm {

/// Brings the crash-reporting side of the analytics service up when its scene
/// starts, and tells the debug log about crash reports that earlier runs left.
class CrashlyticsInit : public Component {
  VM_COMPONENT(CrashlyticsInit)
 public:
  void Start() override;
};

}  // namespace vm
